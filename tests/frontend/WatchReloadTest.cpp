// --watch in a real window under Xvfb: saving the running level's file rebuilds it in place
// within a second; a broken save shows its error and keeps the last good level running.

#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::TempFolder;

namespace {

bool HasXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

std::vector<json> Trace(const std::string& file) {
    std::vector<json> lines;
    std::istringstream in(ReadText(file));
    for (std::string line; std::getline(in, line);) {
        // The run may be writing its last line right now.
        if (auto parsed = json::parse(line, nullptr, false); !parsed.is_discarded())
            lines.push_back(parsed);
    }
    return lines;
}

// Waits for a trace line of kind that matches; the limit only stops a hang, since a window drawn
// in software on a loaded machine may draw ten frames a second or fewer.
template <class F>
bool WaitFor(const std::string& trace, const std::string& kind, F matches) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(600);
    while (std::chrono::steady_clock::now() < until) {
        for (const json& line : Trace(trace))
            if (line["kind"] == kind && matches(line)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Saves the way editors do: a new file renamed over the old.
void SaveLevel(const std::string& path, const std::string& amount) {
    std::string text = ReadText(SKIPPERHOP_TEST_FIXTURES "/levels/ShortRun.json");
    const std::string from = "\"amount\": 7";
    text.replace(text.find(from), from.size(), "\"amount\": " + amount);
    std::ofstream(path + ".tmp") << text;
    std::filesystem::rename(path + ".tmp", path);
}

}  // namespace

TEST(WatchReload, ASavedGateAmountIsPlayedAndABrokenSaveKeepsTheLastGoodLevel) {
    if (!HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    const std::string level = dir.File("ShortRun.json");
    std::filesystem::copy_file(SKIPPERHOP_TEST_FIXTURES "/levels/ShortRun.json", level);
    const std::string trace = dir.File("trace.jsonl");
    // Twenty seconds of frames: both saves and both reloads fit in them on a loaded machine.
    // Nothing here looks at the picture, so the window is small: software GL draws it in a
    // ninth of the time of the default 540x960.
    const std::string command =
        SKIPPERHOP_WINDOWED_ENV "xvfb-run -a -s '-screen 0 1024x1024x24' '" SKIPPERHOP_BINARY
                                "' --window-size 180x320 --watch --level-file '" +
        level + "' --frames 1200 --data-dir '" + dir.path() + "' --trace '" + trace + "' --dump '" +
        dir.File("dump.json") + "' --dump-at 1190 >'" + dir.File("out") + "' 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto any = [](const json&) { return true; };
    ASSERT_TRUE(WaitFor(trace, "level", any)) << ReadText(dir.File("out"));

    SaveLevel(level, "\"nine\"");
    ASSERT_TRUE(WaitFor(trace, "reload", [](const json& l) { return l["ok"] == false; }))
        << ReadText(dir.File("out"));
    SaveLevel(level, "9");
    ASSERT_TRUE(WaitFor(trace, "reload", [](const json& l) { return l["ok"] == true; }))
        << ReadText(dir.File("out"));
    ASSERT_TRUE(WaitFor(trace, "end", any)) << ReadText(dir.File("out"));

    const std::vector<json> lines = Trace(trace);
    std::vector<json> reloads;
    for (const json& l : lines)
        if (l["kind"] == "reload") reloads.push_back(l);
    ASSERT_EQ(reloads.size(), 2u);
    EXPECT_NE(reloads[0]["error"].get<std::string>().find(
                  "ShortRun/Plus7: MultiplyGate.amount: expected a whole number, got \"nine\""),
              std::string::npos)
        << reloads[0];
    // The file's one mistake, told once.
    EXPECT_EQ(reloads[0]["errors"], json::array({reloads[0]["error"]})) << reloads[0];
    EXPECT_EQ(reloads[1]["files"], json::array({"ShortRun.json"}));
    // The rebuilt level is the only one, and it holds the new amount; the error is gone.
    const json dump = json::parse(ReadText(dir.File("dump.json")))["dumps"][0];
    int gates = 0;
    bool errorShown = false;
    for (const json& scene : dump["scenes"]) {
        for (const json& obj : scene["objects"]) {
            if (obj["path"] == "ReloadError") errorShown = obj["activeSelf"].get<bool>();
            if (obj["path"] != "Level/ShortRun/Plus7") continue;
            ++gates;
            for (const json& c : obj["components"]) {
                if (c["type"] == "MultiplyGate") {
                    EXPECT_EQ(c["fields"]["amount"], 9) << c;
                }
            }
        }
    }
    EXPECT_EQ(gates, 1);
    EXPECT_FALSE(errorShown);
}
