// The real binary with something other than a readable file at each path it reads: a device,
// a named pipe, a directory, a file past its cap, a link to a pipe. Each is told in one
// printable line naming what stands there, and the game plays on (for the files it can do
// without) or exits 1 (for what it was asked to play). A watchdog kills a run that hangs or
// grows past a memory bound, so neither can pass.

#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using testing_support::RunLimits;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

enum class Where { Data, Content, Timeline };

struct Target {
    const char* name;
    Where where;
    const char* file;  // in the data folder, the content folder, or the timeline itself
    size_t capBytes;   // the size just past which the game refuses it; 0: no cap applies
    bool playsOn;      // true: the run goes on and exits 0; false: it exits 1
};

const Target kTargets[] = {
    {"settings", Where::Data, "settings.json", 1024 * 1024, true},
    {"analytics", Where::Data, "analytics.jsonl", 0, true},
    {"save", Where::Data, "SkipperHop.save", size_t{4} << 20, true},
    {"timeline", Where::Timeline, "input.json", 16 * 1024 * 1024, false},
    {"project", Where::Content, "project.json", 16 * 1024 * 1024, false},
    {"level", Where::Content, "levels/Course3.json", 16 * 1024 * 1024, false},
    {"template", Where::Content, "templates/Coin.json", 16 * 1024 * 1024, false},
};

struct Hostile {
    const char* name;
    const char* reason;  // what the one line says about it
    void (*make)(const fs::path& at, const fs::path& scratch);
};

const Hostile kHostiles[] = {
    {"a link to /dev/zero", "a character device",
     [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }},
    {"a named pipe", "a named pipe",
     [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
    {"a directory", "a directory",
     [](const fs::path& at, const fs::path&) { fs::create_directories(at / "inside"); }},
    {"a link to a named pipe", "a named pipe",
     [](const fs::path& at, const fs::path& scratch) {
         ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0644), 0);
         fs::create_symlink(scratch / "pipe", at);
     }},
};

const nlohmann::json kTimeline = {{"end", 60},
                                  {"events", {{{"frame", 30}, {"click", "TapToPlay"}}}}};

bool Printable(const std::string& line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the game with the file at target made by make, and checks the one line and the outcome.
void Expect(const Target& t, const std::string& caseName, const std::string& reason,
            const std::function<void(const fs::path&, const fs::path&)>& make) {
    SCOPED_TRACE(std::string(t.name) + " as " + caseName);
    TempFolder dir;
    const fs::path root(dir.path());
    const fs::path data = root / "data", content = root / "content", scratch = root / "scratch";
    fs::create_directories(data);
    fs::create_directories(scratch);
    fs::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::path timeline = root / "input.json";
    std::ofstream(timeline) << kTimeline.dump();

    const fs::path at = t.where == Where::Data      ? data / t.file
                        : t.where == Where::Content ? content / t.file
                                                    : timeline;
    fs::remove(at);
    make(at, scratch);

    const RunLimits watchdog{120, 1024 * 1024};
    const auto run = RunSkipperhop({"--headless", "--data-dir", data.string(), "--content",
                                    content.string(), "--input", timeline.string()},
                                   watchdog);
    ASSERT_FALSE(run.killed) << "hung or grew past 1 GB (" << run.peakKiB << " KiB)";
    EXPECT_LT(run.peakKiB, 1024 * 1024);
    EXPECT_EQ(run.exitCode, t.playsOn ? 0 : 1) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    const auto tells = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(reason) != std::string::npos &&
               line.find(fs::path(t.file).filename().string()) != std::string::npos;
    });
    EXPECT_EQ(tells, 1) << run.err;
    for (const std::string& line : lines) EXPECT_TRUE(Printable(line)) << line;
}

TEST(HostileFilesScenario, EachPathTheGameReadsTellsWhatStandsThereInOneLine) {
    for (const Target& t : kTargets) {
        for (const Hostile& h : kHostiles) {
            // Reports are only appended, and a link to a device is a fair way to keep none.
            if (std::string_view(t.name) == "analytics" &&
                std::string_view(h.reason) == "a character device")
                continue;
            Expect(t, h.name, std::string("it is ") + h.reason, h.make);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(HostileFilesScenario, FilesPastTheirCapAreRefusedWithTheCapNamed) {
    for (const Target& t : kTargets) {
        if (t.capBytes == 0) continue;
        const std::string cap = std::to_string(t.capBytes);
        // Sparse, so the test costs no disk; unread, so it costs the game no memory.
        Expect(t, "one byte past its cap", cap, [&](const fs::path& at, const fs::path&) {
            std::ofstream(at).put(' ');
            fs::resize_file(at, t.capBytes + 1);
        });
    }
}

}  // namespace
