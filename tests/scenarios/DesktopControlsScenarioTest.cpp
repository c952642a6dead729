// The desktop controls on the shipped content, played headless by timelines: the flap keys,
// the pause page and its buttons, pausing on focus loss, and the development keys.

#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ScenarioRun;
using testing_support::TempFolder;

namespace {

ScenarioRun Play(const TempFolder& dir, const json& timeline, const std::string& dumpAt = "",
                 std::vector<std::string> extra = {}) {
    { std::ofstream(dir.File("input.json")) << timeline.dump(); }
    std::vector<std::string> args{"--headless", "--input", dir.File("input.json"), "--data-dir",
                                  dir.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing_support::RunScenario(dir, std::move(args), dumpAt);
}

json At(int frame, const char* kind, json value) {
    return {{"frame", frame}, {kind, std::move(value)}};
}

// Where the character is in each dump.
std::vector<json> Flight(const ScenarioRun& run) {
    std::vector<json> at;
    for (size_t i = 0; i < run.dumps["dumps"].size(); ++i)
        at.push_back(run.Object(i, "Player/Plimmy")["world"]);
    return at;
}

}  // namespace

// Space, Up and Enter start the level and flap exactly as taps in the same frames do.
TEST(DesktopControlsScenario, FlapKeysPlayLikeTaps) {
    const auto play = [](const TempFolder& dir, std::vector<json> events) {
        return Play(dir, {{"end", 100}, {"events", std::move(events)}}, "59,70,100");
    };
    TempFolder startDir, tapDir;
    const ScenarioRun started = play(startDir, {At(30, "click", "TapToPlay")});
    const ScenarioRun taps = play(tapDir, {At(30, "click", "TapToPlay"), At(60, "tap", {270, 300}),
                                           At(80, "tap", {270, 300})});
    ASSERT_EQ(taps.exitCode, 0) << taps.err;
    ASSERT_EQ(Flight(taps).size(), 3u);
    ASSERT_NE(Flight(taps)[1], Flight(started)[1]) << "the taps flap";
    for (const char* key : {"Space", "UpArrow", "Return"}) {
        TempFolder dir;
        const ScenarioRun keys =
            play(dir, {At(30, "key", key), At(60, "key", key), At(80, "key", key)});
        ASSERT_EQ(keys.exitCode, 0) << keys.err;
        EXPECT_EQ(Flight(keys), Flight(taps)) << key;
    }
}

// Escape shows the page and holds game time: the character stays where it was and flap keys
// do nothing; Resume lets time run on from where it stopped.
TEST(DesktopControlsScenario, ThePausePageStopsGameTimeAndResumeRestartsIt) {
    const auto play = [](const TempFolder& dir, bool spaceUnderThePage) {
        std::vector<json> events{At(30, "click", "TapToPlay"), At(60, "key", "Escape"),
                                 At(120, "click", "PauseResume")};
        if (spaceUnderThePage) events.push_back(At(90, "key", "Space"));
        return Play(dir, {{"end", 160}, {"events", events}}, "61,119,160");
    };
    TempFolder dir, quietDir;
    const ScenarioRun run = play(dir, true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto pauses = run.Of("pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[0]["frame"], 60);
    EXPECT_EQ(pauses[1]["paused"], false);
    EXPECT_EQ(pauses[1]["frame"], 121) << "the click's release on Resume";
    EXPECT_EQ(pauses[1]["time"], pauses[0]["time"]) << "no game time passed under the page";
    EXPECT_GT(run.trace.back()["time"].get<double>(), pauses[1]["time"].get<double>());

    EXPECT_EQ(run.Object(0, "Canvas/PausePage")["activeSelf"], true);
    EXPECT_EQ(run.Object(2, "Canvas/PausePage")["activeSelf"], false);
    const std::vector<json> flight = Flight(run);
    EXPECT_EQ(flight[0], flight[1]) << "the character waits under the page";
    EXPECT_NE(flight[2], flight[1]) << "and flies on after Resume";
    EXPECT_EQ(flight, Flight(play(quietDir, false))) << "Space under the page is no flap";
}

TEST(DesktopControlsScenario, LosingTheFocusPausesAndQuitEndsTheRun) {
    TempFolder dir;
    const ScenarioRun run =
        Play(dir,
             {{"end", 600},
              {"events",
               {At(30, "click", "TapToPlay"), At(50, "focusLost", true),
                At(70, "click", "PauseSettings"), At(90, "click", "PauseQuit")}}},
             "60,85");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto pauses = run.Of("pause");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0]["frame"], 50);
    EXPECT_EQ(run.Object(0, "Canvas/PausePage")["activeSelf"], true);
    EXPECT_EQ(run.Object(1, "Canvas/SoundButton")["activeSelf"], true) << "the settings opened";
    // Quit ends the run with its save and settings written, long before the timeline's end.
    EXPECT_EQ(run.trace.back()["kind"], "end");
    EXPECT_EQ(run.trace.back()["frames"], 91);
}

// W wins, R loses and C deals the staircase only where the development keys are on: with --dev, or
// in a timeline that does not play as a player.
TEST(DesktopControlsScenario, WinAndLoseKeysNeedTheDevelopmentSwitch) {
    struct Case {
        bool devKeys;
        std::vector<std::string> extra;
        size_t finishes;
    };
    const Case cases[] = {
        {false, {}, 0},
        {false, {"--dev"}, 1},
        {true, {}, 1},
    };
    for (const char* key : {"W", "R"}) {
        for (const Case& c : cases) {
            TempFolder dir;
            const ScenarioRun run =
                Play(dir,
                     {{"end", 120},
                      {"devKeys", c.devKeys},
                      {"events", {At(30, "click", "TapToPlay"), At(60, "key", key)}}},
                     "", c.extra);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const auto finishes = run.Of("levelFinish");
            ASSERT_EQ(finishes.size(), c.finishes) << key << " devKeys " << c.devKeys;
            if (!finishes.empty()) {
                EXPECT_EQ(finishes[0]["win"], std::string(key) == "W");
            }
        }
    }
    // C deals the staircase anew, which is traced as another staircase.
    for (const Case& c : cases) {
        TempFolder dir;
        const ScenarioRun run =
            Play(dir, {{"end", 30}, {"devKeys", c.devKeys}, {"events", {At(20, "key", "C")}}}, "",
                 c.extra);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.Of("staircase").size(), 1 + c.finishes) << "devKeys " << c.devKeys;
    }
}
