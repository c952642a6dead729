// The program in a real window under Xvfb: it draws, screenshots and ends; without a display
// it falls back to the headless loop.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include "support/RunBinary.h"
#include "support/SavedGame.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::SaveAtLevel;
using testing_support::TempFolder;

namespace {

// The game in a window on a virtual display of its own (Xvfb), with these arguments, already
// quoted for the shell; what it prints goes to the folder's file "out". The shell's status.
int RunWindowed(const TempFolder& dir, const std::string& arguments) {
    const std::string command = SKIPPERHOP_WINDOWED_ENV
                                "xvfb-run -a -s '-screen 0 1024x1024x24' '" SKIPPERHOP_BINARY "' " +
                                arguments + " >'" + dir.File("out") + "' 2>&1";
    return std::system(command.c_str());
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = std::min(rest.find(':', start), rest.size());
        if (std::filesystem::exists(std::filesystem::path(rest.substr(start, end - start)) /
                                    program))
            return true;
        start = end + 1;
    }
    return false;
}

// The last trace line (the run's "end").
nlohmann::json LastTraceLine(const std::string& file) {
    const std::string trace = ReadText(file);
    if (trace.size() < 2) return {};
    return nlohmann::json::parse(trace.substr(trace.rfind('\n', trace.size() - 2) + 1));
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

  private:
    const char* name_;
    std::string old_;
};

// A screenshot's pixels, RGB from the top row down; empty when the file does not load.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    explicit Picture(const std::string& file) {
        int channels = 0;
        if (unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3)) {
            rgb.assign(pixels, pixels + static_cast<ptrdiff_t>(width) * height * 3);
            stbi_image_free(pixels);
        }
    }
    bool empty() const { return rgb.empty(); }
    // Calls visit(x, y, pixel) for every pixel of rows [fromRow, toRow).
    template <class Visit>
    void ForRows(int fromRow, int toRow, Visit visit) const {
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < width; ++x)
                visit(x, y, &rgb[(static_cast<ptrdiff_t>(y) * width + x) * 3]);
    }
};

// The character's (and the ragdoll's) shaded orange: not the yellow of a button, the green
// ground or a grey wall.
bool ShadedOrange(const unsigned char* p) {
    return p[0] > 80 && 10 * p[1] < 7 * p[0] && 5 * p[2] < 2 * p[0];
}

}  // namespace

TEST(WindowedRun, DrawsTheMenuAndWritesAScreenshot) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver and D-Bus keep memory until exit; that is not ours to report.
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    TempFolder dir;
    const std::string shot = dir.File("menu.png");
    ASSERT_EQ(
        RunWindowed(dir, "--frames 60 --screenshot '" + shot + "' --at-frame 59 --data-dir '" +
                             dir.path() + "' --trace '" + dir.File("trace.jsonl") + "'"),
        0)
        << ReadText(dir.File("out"));

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no readable PNG; output:\n" << ReadText(dir.File("out"));
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // A drawn frame has sky, ground, UI and text: many colours, not one cleared colour.
    std::set<unsigned> colours;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + static_cast<ptrdiff_t>(i) * 3;
        colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 50u);

    const nlohmann::json end = LastTraceLine(dir.File("trace.jsonl"));
    EXPECT_EQ(end.value("kind", ""), "end");
    EXPECT_EQ(end.value("frames", -1), 60);
}

// A landscape window shows the portrait frame whole in its middle, with bars at the sides.
TEST(WindowedRun, ALandscapeWindowLetterboxesThePortraitFrame) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    TempFolder dir;
    const std::string shot = dir.File("wide.png");
    ASSERT_EQ(RunWindowed(dir, "--window-size 960x540 --frames 30 --screenshot '" + shot +
                                   "' --at-frame 30 --data-dir '" + dir.path() + "'"),
              0)
        << ReadText(dir.File("out"));
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << ReadText(dir.File("out"));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 540);
    const auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<ptrdiff_t>(y) * width + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The frame is 303 wide from x = 328; outside it, the bars' one colour.
    const std::array<int, 3> bar = at(0, 0);
    for (const int x : {0, 200, 327, 631, 959}) {
        for (const int y : {0, 270, 539}) EXPECT_EQ(at(x, y), bar) << x << "," << y;
    }
    std::set<std::array<int, 3>> inside;
    for (int y = 0; y < height; y += 9)
        for (int x = 330; x < 630; x += 7) inside.insert(at(x, y));
    stbi_image_free(pixels);
    EXPECT_GT(inside.size(), 30u) << "the game is drawn in the frame";
    EXPECT_EQ(inside.count(bar), 0u);
}

// A scripted replay advances a fixed step per frame, so its pictures repeat to the byte.
TEST(WindowedRun, ScreenshotsOfAReplayAreTheSameInTwoRuns) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    TempFolder dir;
    {
        std::ofstream(dir.File("replay.json"))
            << R"({"end": 150, "events": [{"frame": 20, "click": "TapToPlay"},
                                         {"frame": 60, "tap": [270, 300]}]})";
    }
    std::string shots[2];
    for (int run = 0; run < 2; ++run) {
        const std::string data = dir.File("data" + std::to_string(run));
        const std::string shot = dir.File("shot" + std::to_string(run) + ".png");
        ASSERT_EQ(RunWindowed(dir, "--input '" + dir.File("replay.json") + "' --screenshot '" +
                                       shot + "' --at-frame 140 --data-dir '" + data + "'"),
                  0)
            << ReadText(dir.File("out"));
        shots[run] = ReadText(shot);
    }
    ASSERT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[0] == shots[1]) << "the two pictures differ";
}

TEST(WindowedRun, WithoutADisplayTheGameRunsHeadless) {
    // SDL's dummy driver has no OpenGL, so no window can be made whatever the machine has.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    TempFolder dir;
    const auto r = RunSkipperhop(
        {"--frames", "20", "--data-dir", dir.path(), "--trace", dir.File("trace.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
    EXPECT_EQ(LastTraceLine(dir.File("trace.jsonl")).value("frames", -1), 20);

    const auto noEnd = RunSkipperhop({"--data-dir", dir.path()});
    EXPECT_EQ(noEnd.exitCode, 1);
    EXPECT_NE(noEnd.err.find("a headless run needs --frames N"), std::string::npos) << noEnd.err;
}

TEST(WindowedRun, ScreenshotOptionsAreCheckedTogether) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"--screenshot", "a.png"}, "skipperhop: --screenshot needs --at-frame N\n"},
        {{"--at-frame", "5"}, "skipperhop: --at-frame needs --screenshot FILE\n"},
        {{"--screenshot", "a.png", "--at-frame", "0"},
         "skipperhop: --at-frame: '0' is not a frame number (an integer >= 1)\n"},
        {{"--headless", "--frames", "9", "--screenshot", "a.png", "--at-frame", "5"},
         "skipperhop: --screenshot needs the window; it cannot be used with --headless\n"},
        {{"--frames", "9", "--screenshot", "a.png", "--at-frame", "10"},
         "skipperhop: --at-frame: frame 10 is after the last frame (9)\n"},
        {{"--window-size", "960"},
         "skipperhop: --window-size: '960' is not a window size (WIDTHxHEIGHT, each 64 to "
         "16384)\n"},
        {{"--window-size", "20x540"},
         "skipperhop: --window-size: '20x540' is not a window size (WIDTHxHEIGHT, each 64 to "
         "16384)\n"},
        {{"--headless", "--frames", "9", "--window-size", "960x540"},
         "skipperhop: --window-size needs the window; it cannot be used with --headless\n"},
        {{"--headless", "--frames", "9", "--panel-log", "p.jsonl"},
         "skipperhop: --panel-log needs the window; it cannot be used with --headless\n"},
    };
    for (const Case& c : cases) {
        const auto r = RunSkipperhop(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_EQ(r.err, c.line);
    }
}

// The pipe-track level in the window, a finger swiping: the track is drawn in its material's
// colour, and no on-screen stick shows under the finger (a runner is steered by swipes).
TEST(WindowedRun, DrawsThePipeTrackWithNoStickOverIt) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    TempFolder dir;
    SaveAtLevel(dir, 8);  // the pipe track
    std::ofstream(dir.File("input.json")) << R"({"events": [
        {"frame": 30, "click": "TapToPlay"},
        {"frame": 100, "swipe": {"from": [200, 200], "to": [260, 210], "frames": 60}}]})";
    const std::string shot = dir.File("pipe.png");
    ASSERT_EQ(
        RunWindowed(dir, "--frames 150 --screenshot '" + shot + "' --at-frame 140 --data-dir '" +
                             dir.path() + "' --input '" + dir.File("input.json") + "'"),
        0)
        << ReadText(dir.File("out"));

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << ReadText(dir.File("out"));
    const auto near = [](const unsigned char* p, int r, int g, int b) {
        return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
    };
    int knob = 0, track = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels + (static_cast<ptrdiff_t>(y) * width + x) * 3;
            if (near(p, 255, 89, 191)) ++knob;
            if (p[1] > p[0] + 30 && p[1] > p[2] + 30) ++track;  // the green of the track
        }
    }
    stbi_image_free(pixels);
    EXPECT_LT(knob, 50) << "a runner is steered by swipes: no stick's knob under the finger";
    EXPECT_GT(track, width * height / 4) << "the track fills much of the view";
}

// The bot flies the fourth level in the window, through a gate and then an upper and lower pair
// of them (the camera following at their height), to just past the second. Each frame's share of
// the picture that see-through panels tint stays under half, but for at most a few frames in a
// row, while the gates still show their panels from further away.
TEST(WindowedRun, GatePanelsNeverTintMostOfTheScreen) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    TempFolder dir;
    SaveAtLevel(dir, 4);
    constexpr int kFrames = 540;  // the bot meets the gates at frames 312 and 521
    // A small window: the shares are the same, and software drawing every frame takes less.
    ASSERT_EQ(RunWindowed(dir, "--window-size 144x256 --autoplay --frames " +
                                   std::to_string(kFrames) + " --data-dir '" + dir.path() +
                                   "' --panel-log '" + dir.File("panels.jsonl") + "' --trace '" +
                                   dir.File("trace.jsonl") + "'"),
              0)
        << ReadText(dir.File("out"));
    const std::string trace = ReadText(dir.File("trace.jsonl"));
    ASSERT_NE(trace.find(R"("gate":"Level/Course4/Times2")"), std::string::npos)
        << "the bot passes the upper gate of the pair";

    std::istringstream lines(ReadText(dir.File("panels.jsonl")));
    std::string line;
    int frames = 0, shown = 0, overHalf = 0, longestOverHalf = 0;
    while (std::getline(lines, line)) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        ASSERT_EQ(entry["frame"], ++frames);
        const float share = entry["panelShare"];
        if (share > 0.05f) ++shown;
        overHalf = share > 0.5f ? overHalf + 1 : 0;
        longestOverHalf = std::max(longestOverHalf, overHalf);
    }
    EXPECT_EQ(frames, kFrames) << "one line per frame";
    EXPECT_LE(longestOverHalf, 3) << "frames in a row with most of the screen tinted";
    EXPECT_GT(shown, 100) << "the panels still show as the gates come up";
}

// The bot flies the first level up to its machine and feeds it. The machine's wide top reaches
// out over the line from the camera to the character, far above it, so the box around the machine
// holds that line; its surface does not, and it stands solid red over the top half of the picture
// rather than faded as if it hid the character.
TEST(WindowedRun, TheMachineTheCharacterFeedsStaysSolid) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    TempFolder dir;
    SaveAtLevel(dir, 1);
    const std::string shot = dir.File("machine.png");
    ASSERT_EQ(RunWindowed(dir,
                          "--window-size 144x256 --autoplay --seed 1 --frames 995 "
                          "--screenshot '" +
                              shot + "' --at-frame 994 --data-dir '" + dir.path() + "' --trace '" +
                              dir.File("trace.jsonl") + "'"),
              0)
        << ReadText(dir.File("out"));
    const std::string trace = ReadText(dir.File("trace.jsonl"));
    ASSERT_NE(trace.find(R"("gate":"Level/Level1/Hoop")"), std::string::npos)
        << "through the hoop on the way to the machine";
    ASSERT_EQ(trace.find(R"("machineCleared")"), std::string::npos) << "the machine still stands";

    const Picture picture(shot);
    ASSERT_FALSE(picture.empty()) << ReadText(dir.File("out"));
    int red = 0;
    picture.ForRows(0, picture.height / 2, [&](int, int, const unsigned char* p) {
        // The machine's red body; faded, it is a pale pink over the sky.
        if (p[0] > 120 && 2 * p[1] < p[0] && 2 * p[2] < p[0]) ++red;
    });
    EXPECT_GT(red, picture.width * picture.height / 2 / 8) << "the machine's red, in the top half";
}

// A crash in the first level, a second after the loss: the camera has kept the tumbling
// ragdoll in view, and its orange body shows in the open middle of the see-through fail
// page, between the title and the retry button, not hidden under the button or out of view.
TEST(WindowedRun, TheRagdollShowsOnTheFailPage) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    TempFolder dir;
    SaveAtLevel(dir, 1);
    const std::string shot = dir.File("ragdoll.png");
    ASSERT_EQ(RunWindowed(dir, "--frames 1451 --screenshot '" + shot +
                                   "' --at-frame 1450 --data-dir '" + dir.path() +
                                   "' --input '" SKIPPERHOP_TEST_FIXTURES
                                   "/input/Level1CrashRetry.json' --trace '" +
                                   dir.File("trace.jsonl") + "'"),
              0)
        << ReadText(dir.File("out"));
    EXPECT_NE(ReadText(dir.File("trace.jsonl")).find(R"("kind":"levelFinish","win":false)"),
              std::string::npos)
        << "the timeline loses the level (at frame 1390)";

    const Picture picture(shot);
    ASSERT_FALSE(picture.empty()) << ReadText(dir.File("out"));
    int body = 0;
    picture.ForRows(picture.height * 27 / 100, picture.height * 56 / 100,
                    [&](int, int, const unsigned char* p) { body += ShadedOrange(p); });
    EXPECT_GT(body, 1000) << "the ragdoll's body, some 80 pixels across";
}

// The bot flies Course11 over its 10-tall wall, and the camera, following a little behind and
// above, passes through the wall's top (the headless dump shows it inside). The wall is drawn
// faded while it holds the camera, so the screen is not one grey and the character stays in
// sight.
TEST(WindowedRun, TheCameraPassingThroughATenTallWallKeepsTheCharacterInSight) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    constexpr int kInside = 2830;  // the camera within Wall2 (z 229.5 to 230.5, up to y 10)
    TempFolder dir, windowed;      // a data folder for each run
    const auto headless =
        RunSkipperhop({"--headless", "--level", "16", "--autoplay", "--frames",
                       std::to_string(kInside), "--data-dir", dir.path(), "--dump",
                       dir.File("dump.json"), "--dump-at", std::to_string(kInside)});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    const nlohmann::json dump = nlohmann::json::parse(ReadText(dir.File("dump.json")));
    nlohmann::json camera, wall;
    for (const auto& scene : dump["dumps"][0]["scenes"])
        for (const auto& obj : scene["objects"]) {
            if (obj["path"] == "Main Camera") camera = obj["world"];
            if (obj["path"] == "Level/Course11/Wall2") wall = obj["world"];
        }
    ASSERT_TRUE(camera.is_object() && wall.is_object());
    EXPECT_EQ(wall["scale"][1], 10) << "the wall is 10 tall";
    const float z = camera["position"][2], y = camera["position"][1];
    EXPECT_NEAR(z, 230, 0.5f) << "the camera is within the wall's thickness";
    EXPECT_LT(y, 10) << "and below its top";

    const std::string shot = dir.File("wall.png");
    ASSERT_EQ(RunWindowed(dir, "--level 16 --window-size 270x480 --autoplay --frames " +
                                   std::to_string(kInside + 1) + " --screenshot '" + shot +
                                   "' --at-frame " + std::to_string(kInside) + " --data-dir '" +
                                   windowed.path() + "'"),
              0)
        << ReadText(dir.File("out"));

    const Picture picture(shot);
    ASSERT_FALSE(picture.empty()) << ReadText(dir.File("out"));
    const int width = picture.width, height = picture.height;
    std::vector<int> buckets(512, 0);
    int body = 0;
    picture.ForRows(0, height, [&](int x, int y, const unsigned char* p) {
        ++buckets[(p[0] / 32) * 64 + (p[1] / 32) * 8 + p[2] / 32];
        // The character's shaded orange, in the middle of the picture where the camera keeps it
        // (the red machine ahead stands higher up).
        const bool middle = y > height * 48 / 100 && y < height * 68 / 100 &&
                            x > width * 35 / 100 && x < width * 65 / 100;
        if (middle && ShadedOrange(p)) ++body;
    });
    const int commonest = *std::max_element(buckets.begin(), buckets.end());
    EXPECT_LT(commonest, width * height / 2) << "no one colour fills most of the screen";
    EXPECT_GT(body, 40) << "the character is in sight";
}

// F11 switches to full screen and the choice outlives the run, with the window's size from
// before; the next run opens full screen, and F11 again brings the window back.
TEST(WindowedRun, FullScreenIsRememberedInTheStoredSettings) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    // The stored settings keep each value typed: {"fullscreen": {"int": 1}}.
    const auto Stored = [](const nlohmann::json& settings, const char* key) {
        return settings.value(key, nlohmann::json::object()).value("int", -1);
    };
    TempFolder dir;
    std::ofstream(dir.File("f11.json")) << R"({"end": 20, "events": [{"frame": 5, "key": "F11"}]})";
    const auto run = [&](const std::string& input) {
        EXPECT_EQ(RunWindowed(dir, (input.empty() ? std::string("--frames 10")
                                                  : "--input '" + dir.File(input) + "'") +
                                       " --data-dir '" + dir.path() + "' --trace '" +
                                       dir.File("trace.jsonl") + "'"),
                  0)
            << ReadText(dir.File("out"));
        const nlohmann::json settings = nlohmann::json::parse(ReadText(dir.File("settings.json")));
        std::string trace = ReadText(dir.File("trace.jsonl"));
        const size_t window = trace.find("\"kind\":\"window\"");
        const bool openedFullScreen =
            window != std::string::npos &&
            trace.find("\"fullscreen\":true", window) < trace.find('\n', window);
        return std::pair{settings, openedFullScreen};
    };
    const auto [afterF11, first] = run("f11.json");
    EXPECT_FALSE(first);
    EXPECT_EQ(Stored(afterF11, "fullscreen"), 1) << afterF11.dump();
    EXPECT_EQ(Stored(afterF11, "windowWidth"), 540);
    EXPECT_EQ(Stored(afterF11, "windowHeight"), 960);

    const auto [kept, second] = run("");
    EXPECT_TRUE(second) << "the next run opens full screen";
    EXPECT_EQ(Stored(kept, "fullscreen"), 1);

    const auto [back, third] = run("f11.json");
    EXPECT_TRUE(third);
    EXPECT_EQ(Stored(back, "fullscreen"), 0) << back.dump();
    EXPECT_EQ(Stored(back, "windowWidth"), 540) << "a full screen's size is not the window's";
}
