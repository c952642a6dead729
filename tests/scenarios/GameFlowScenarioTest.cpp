// The game flow on the shipped content: the real binary, headless, driven by input timelines.

#include "flow/SaveSystem.h"
#include "support/RecordedSound.h"
#include "support/SavedGame.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::FrameLoudness;
using testing_support::LeftChannel;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using GameRun = testing_support::ScenarioRun;
using testing_support::TempFolder;

namespace {

// Writes the timeline to the folder and runs the game with that same folder as its data directory.
// Calling it twice with one folder therefore acts as a restart that finds the first run's save and
// settings, while a new folder gives a first start. The inner braces close the file before the
// game opens it.
GameRun Play(const TempFolder& dir, const json& timeline, const std::string& dumpAt = "",
             const std::string& content = "") {
    { std::ofstream(dir.File("input.json")) << timeline.dump(); }
    std::vector<std::string> args{"--headless", "--input", dir.File("input.json"), "--data-dir",
                                  dir.path()};
    // Left out when empty, so the game then runs on its default content.
    if (!content.empty()) args.insert(args.end(), {"--content", content});
    return testing_support::RunScenario(dir, args, dumpAt);
}

// Decodes the save with the game's own code, so tests compare fields rather than bytes.
game::PlayerData SavedProgress(const TempFolder& dir) {
    const std::string bytes = ReadText(dir.path() + std::string(game::SaveSystem::kFileName));
    const auto decoded = game::SaveSystem::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The message is evaluated only when the check fails, so error() is not called on a decoded
    // value.
    EXPECT_TRUE(decoded) << decoded.error().why;
    // A save that does not decode has already failed the test above; the default data lets the
    // caller finish its other checks.
    return decoded.value_or(game::PlayerData());
}

json Timeline(int end, std::vector<json> events) {
    return {{"end", end}, {"events", events}};
}
// The press falls in the given frame and the release in the next, so a button acts one frame
// later: a click at 330 takes effect in 331.
json Click(int frame, const char* name) {
    return {{"frame", frame}, {"click", name}};
}
json Key(int frame, const char* key) {
    return {{"frame", frame}, {"key", key}};
}

}  // namespace

// The folder is empty, so the game has no save to load and must write one itself within five
// frames.
TEST(GameFlowScenario, FirstStartCreatesTheSaveAndShowsTheTutorialMenu) {
    TempFolder dir;
    const GameRun run = Play(dir, Timeline(5, {}), "5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto saves = run.Of("save");
    ASSERT_FALSE(saves.empty());
    // The name's length is added as a term of its own, so the expected size follows the constant
    // if the name changes.
    EXPECT_EQ(saves.front()["bytes"], 227 + game::SaveSystem::kLibraryName.size());
    EXPECT_EQ(SavedProgress(dir).level, 1);
    EXPECT_EQ(run.Field(0, "Canvas/MainMenu/LevelText", "Text", "text"), "Tutorial");
    EXPECT_EQ(run.Events(), (std::vector<std::string>{"GameManager.OnPrepareLevel"}));
    EXPECT_EQ(run.Object(0, "Canvas/TapToPlay")["activeSelf"], true);
}

// W wins at frame 90, and R at 100 arrives while the win page is up. The dump at 95 catches that
// page before the click at 120 leaves it.
TEST(GameFlowScenario, AWinRaisesEndThenWinShowsTheWinPageAndSavesLevel2) {
    TempFolder dir;
    const GameRun run = Play(dir,
                             Timeline(130, {Click(30, "TapToPlay"), Key(90, "W"), Key(100, "R"),
                                            Click(120, "NextLevelButton")}),
                             "95");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole list is compared, so an extra event fails as surely as a missing one. OnNextLevel
    // belongs to the start of play: the first start test, which never taps to play, sees
    // OnPrepareLevel alone.
    EXPECT_EQ(run.Events(), (std::vector<std::string>{
                                "GameManager.OnPrepareLevel", "GameManager.OnNextLevel",
                                "GameManager.OnLevelEnd", "GameManager.OnLevelWin",
                                "GameManager.OnPrepareLevel", "GameManager.OnPrepareLevel"}))
        << "NextLevel after a played level prepares twice";
    ASSERT_EQ(run.Of("levelFinish").size(), 1u) << "R on the win page is ignored";
    EXPECT_EQ(run.Object(0, "Canvas/LevelWin")["activeSelf"], true);
    EXPECT_EQ(SavedProgress(dir).level, 2);
    EXPECT_TRUE(SavedProgress(dir).tutorialPlayed);

    const auto reports = run.Of("analytics");
    // The level numbers in the reports are strings, hence the quotes in the comparisons below.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["event"], "game_started");
    EXPECT_EQ(reports[0]["level"], "1");
    EXPECT_EQ(reports[1]["event"], "game_finished");
    EXPECT_EQ(reports[1]["win"], true);
    EXPECT_EQ(reports[1]["level"], "0") << "a tutorial reports level 0";
    const std::string analytics = ReadText(dir.File("analytics.jsonl"));
    // One line per report, so two newlines mean the file holds as many reports as the trace.
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), '\n'), 2);
}

// A press and its release between two frames, as a quick mouse click lands: it starts the level
// from the play prompt and presses a button. The screen is held lit for the level only.
TEST(GameFlowScenario, AQuickClickStartsTheLevelAndPressesAButtonAndTheLevelKeepsTheScreenLit) {
    TempFolder dir;
    // Press and release share one frame here, unlike a named click, whose release comes a frame
    // later. Input code that looked at the button's state once per frame would miss it.
    const auto quickClick = [](int frame, int x, int y) {
        return std::vector<json>{{{"frame", frame}, {"down", {x, y}}},
                                 {{"frame", frame}, {"up", {x, y}}}};
    };
    std::vector<json> events;
    for (const json& e : quickClick(30, 270, 260)) events.push_back(e);  // TAP TO PLAY
    events.push_back(Key(90, "W"));
    for (const json& e : quickClick(120, 270, 330)) events.push_back(e);  // NEXT LEVEL
    const GameRun run = Play(dir, Timeline(140, events));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> pages;
    for (const json& line : run.Of("page")) pages.push_back(line["page"]);
    EXPECT_EQ(pages, (std::vector<std::string>{"MainMenu", "Play", "LevelWin", "MainMenu"}));
    const auto locks = run.Of("wakeLock");
    // Two records mean one change to lit and one back: neither the menu nor the win page adds
    // another.
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0]["held"], true);
    EXPECT_EQ(locks[0]["frame"], 30) << "from the level's start";
    EXPECT_EQ(locks[1]["held"], false);
    EXPECT_EQ(locks[1]["frame"], 90) << "to its end";
}

// The new level has to be in play again before R arrives, since R on the win page is ignored
// anyway and would prove nothing about the guard. The clicks at 96 and 100 make room for that. R
// at 114 is 24 frames after the win at 90, which at 60 frames a second is 0.4 s.
TEST(GameFlowScenario, FinishGuardIgnoresAFailWithinHalfASecondOfAWin) {
    TempFolder dir;
    // Win at 1.5 s, continue and start again at once, then R 0.4 s after the win.
    const GameRun run =
        Play(dir, Timeline(140, {Click(30, "TapToPlay"), Key(90, "W"), Click(96, "NextLevelButton"),
                                 Click(100, "TapToPlay"), Key(114, "R")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto finishes = run.Of("levelFinish");
    // The one finish is the win itself, so the R left no trace as a loss.
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
}

// The dumps fall after the first loss (90, seen at 100), after the second (200, seen at 205) and
// after the skip (230, seen at 250).
TEST(GameFlowScenario, TwoFailuresInARowShowTheSkipButtonWhichStaysThroughASkip) {
    TempFolder dir;
    const GameRun run =
        Play(dir,
             Timeline(260, {Click(30, "TapToPlay"), Key(90, "R"), Click(120, "PlayAgainButton"),
                            Click(150, "TapToPlay"), Key(200, "R"), Click(230, "SkipLevelButton")}),
             "100,205,250");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Object(0, "Canvas/SkipLevelButton")["activeSelf"], false) << "one failure";
    EXPECT_EQ(run.Object(1, "Canvas/SkipLevelButton")["activeSelf"], true) << "two in a row";
    EXPECT_EQ(run.Object(2, "Canvas/SkipLevelButton")["activeSelf"], true)
        << "still there after the skip";
    const game::PlayerData saved = SavedProgress(dir);
    // The skip moves the player on to level 2 but does not reset the count of failures, neither in
    // the save nor in the running game.
    EXPECT_EQ(saved.failCounter, 2);
    EXPECT_EQ(run.Field(2, "Managers/GameManager", "Player", "level"), 2);
    EXPECT_EQ(run.Field(2, "Managers/GameManager", "GameManager", "levelFailCounter"), 2);
}

// Three quick taps on the main menu, away from the play prompt, reload the first scene; after
// each of three reloads the game starts and wins a level, and the save has every win.
TEST(GameFlowScenario, ALevelWonAfterEachOfThreeMultiTapReloads) {
    TempFolder dir;
    json events = json::array();
    // One round takes 160 frames: three taps within 24 frames, play at +50, the win at +80 and the
    // next level at +120, which brings the menu back before the next round's taps.
    for (const int start : {20, 180, 340}) {
        for (const int k : {0, 12, 24})
            events.push_back({{"frame", start + k}, {"tap", {270, 940}}});
        events.push_back({{"frame", start + 50}, {"click", "TapToPlay"}});
        events.push_back({{"frame", start + 80}, {"key", "W"}});
        events.push_back({{"frame", start + 120}, {"click", "NextLevelButton"}});
    }
    const GameRun run = Play(dir, {{"end", 480}, {"events", events}}, "480");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<int> reloads;
    for (const json& s : run.Of("scene"))
        if (s["name"] == "Main" && s["event"] == "loaded") reloads.push_back(s["frame"]);
    // Frame 0 is the first load. The others fall on the third tap of each round, 24 frames after
    // its start: 20 + 24 = 44, then 204 and 364.
    EXPECT_EQ(reloads, (std::vector<int>{0, 44, 204, 364}));
    std::vector<std::string> pages;
    for (const json& p : run.Of("page")) pages.push_back(p["page"]);
    const std::vector<std::string> round = {"MainMenu", "Play", "LevelWin", "MainMenu"};
    // The first start shows the menu once. Each round then opens with the menu of the reload and
    // closes with the menu after the win, so two menus in a row are expected between rounds.
    std::vector<std::string> expected = {"MainMenu"};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), round.begin(), round.end());
    EXPECT_EQ(pages, expected);
    // Three wins from level 1 lead to level 4, both on screen and in the save, so no reload lost
    // progress.
    EXPECT_EQ(run.Field(0, "Canvas/MainMenu/LevelText", "Text", "text"), "Level 4");
    EXPECT_EQ(SavedProgress(dir).level, 4);
}

// Level 1 won on the staircase starts the slow motion; straight on to the menu, three quick
// taps reload the scene while it still runs. The reloaded game runs at normal speed: a
// second of frames is a second of game time.
TEST(GameFlowScenario, AReloadDuringTheSlowMotionGivesTheClockItsSpeedBack) {
    TempFolder dir;
    json timeline =
        json::parse(ReadText(std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/Level1Win.json"));
    const int landed = 1923;  // the staircase claim of Level1Win.json
    // The click falls at 1926 and the taps at 1930, 1934 and 1938, soon enough after the landing
    // for the slow motion to be still running.
    timeline["events"].push_back(Click(landed + 3, "NextLevelButton"));
    for (int f : {landed + 7, landed + 11, landed + 15})  // away from TAP TO PLAY
        timeline["events"].push_back({{"frame", f}, {"tap", {270, 930}}});
    // The recorded timeline is extended to reach past the last dump at 2060.
    timeline["end"] = 2100;
    const GameRun run = Play(dir, timeline, "1930,2000,2060");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Of("stairClaim").size(), 1u);
    // Ties the constant to the recording. If the landing moves, the test stops here instead of
    // failing later on times that no longer mean anything.
    ASSERT_EQ(run.Of("stairClaim")[0]["frame"], landed);
    // The load at the start of the run does not count; the reload has to come after the landing.
    bool reloaded = false;
    for (const json& s : run.Of("scene"))
        reloaded = reloaded || (s["name"] == "Main" && s["event"] == "loaded" &&
                                s["frame"].get<int>() > landed);
    ASSERT_TRUE(reloaded);
    const auto& dumps = run.dumps["dumps"];
    ASSERT_EQ(dumps.size(), 3u);
    // From 1930 to 2000 is 70 frames, or 70/60 s at normal speed. Less game time than that proves
    // the slow motion was really on, without which the next check would show nothing.
    EXPECT_LT(dumps[1]["time"].get<double>() - dumps[0]["time"].get<double>(), 70.0 / 60)
        << "slowed before the reload";
    // From 2000 to 2060 is 60 frames, which must be one full second of game time again.
    EXPECT_NEAR(dumps[2]["time"].get<double>() - dumps[1]["time"].get<double>(), 1, 1e-3);
}

// Both runs share one folder, so the second starts from what the first saved. Two losses come
// first because the skip button shows after the second in a row.
TEST(GameFlowScenario, ASkipSurvivesARestart) {
    TempFolder dir;
    const json failTwiceAndSkip = {{"end", 240},
                                   {"events",
                                    {{{"frame", 30}, {"click", "TapToPlay"}},
                                     {{"frame", 60}, {"key", "R"}},
                                     {{"frame", 100}, {"click", "PlayAgainButton"}},
                                     {{"frame", 130}, {"click", "TapToPlay"}},
                                     {{"frame", 160}, {"key", "R"}},
                                     {{"frame", 200}, {"click", "SkipLevelButton"}}}}};
    ASSERT_EQ(Play(dir, failTwiceAndSkip).exitCode, 0);
    // No input at all: the level in the dump can come only from the save.
    const GameRun restart = Play(dir, {{"end", 10}, {"events", json::array()}}, "10");
    EXPECT_EQ(restart.Field(0, "Managers/GameManager", "Player", "level"), 2)
        << "the skipped-to level is the one the next run starts on";
    EXPECT_EQ(SavedProgress(dir).failCounter, 2);
}

// The first run switches both off and ends; the second, in the same folder, opens the settings and
// must find them off.
TEST(GameFlowScenario, SoundAndVibrationSwitchesLastAcrossRuns) {
    TempFolder dir;
    const json switchBothOff = {{"end", 130},
                                {"events",
                                 {{{"frame", 10}, {"click", "SettingsButton"}},
                                  {{"frame", 40}, {"click", "VibrationToggle"}},
                                  {{"frame", 100}, {"click", "SoundButton"}}}}};
    ASSERT_EQ(Play(dir, switchBothOff).exitCode, 0);
    // Parsed to be printed with a failure, which tells whether the file or the reading of it was
    // wrong.
    const json settings = json::parse(ReadText(dir.File("settings.json")));
    const GameRun next =
        Play(dir, {{"end", 20}, {"events", {{{"frame", 5}, {"click", "SettingsButton"}}}}}, "20");
    EXPECT_EQ(next.Field(0, "Canvas/VibrationToggle", "Toggle", "isOn"), false) << settings.dump();
    EXPECT_EQ(next.Object(0, "Canvas/SoundButton/Off")["activeSelf"], true) << settings.dump();
    EXPECT_EQ(next.Object(0, "Canvas/SoundButton/On")["activeSelf"], false);
}

// Records two runs that differ only in the taps and subtracts one from the other, so the music
// cancels out and the flaps can be measured alone. Two taps come before the mute and two after.
TEST(GameFlowScenario, TheRunsSoundHasEachFlapAndTheWinJingleAndSilenceOnceMuted) {
    TempFolder dir;
    const json taps = {{{"frame", 60}, {"tap", {270, 300}}},
                       {{"frame", 100}, {"tap", {270, 300}}},
                       {{"frame", 400}, {"tap", {270, 300}}},
                       {{"frame", 430}, {"tap", {270, 300}}}};
    json events = {{{"frame", 30}, {"click", "TapToPlay"}},
                   {{"frame", 200}, {"key", "W"}},
                   {{"frame", 260}, {"click", "NextLevelButton"}},
                   {{"frame", 300}, {"click", "SettingsButton"}},
                   {{"frame", 330}, {"click", "SoundButton"}},
                   {{"frame", 360}, {"click", "TapToPlay"}}};
    // The same run without the taps plays the same music: what the taps add is the flaps.
    const auto record = [&](const std::string& name, const json& timeline) {
        { std::ofstream(dir.File(name + ".json")) << timeline.dump(); }
        // Each recording has its own data directory. With a shared one, the mute and the win of
        // the first run would carry over into the second and the two would no longer match.
        const auto r = RunSkipperhop(
            {"--headless", "--input", dir.File(name + ".json"), "--data-dir", dir.File(name),
             "--trace", dir.File(name + ".jsonl"), "--audio-out", dir.File(name + ".wav")});
        // A fatal assertion cannot be used in a lambda that returns a value, so this one only
        // records the failure.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return LeftChannel(dir.File(name + ".wav"));
    };
    const std::vector<float> quiet = record("quiet", {{"end", 480}, {"events", events}});
    for (const json& tap : taps) events.push_back(tap);
    // Puts the taps in their places among the other events. No two events share a frame, so the
    // order is fully determined.
    std::sort(events.begin(), events.end(),
              [](const json& a, const json& b) { return a["frame"] < b["frame"]; });
    const std::vector<float> sound = record("run", {{"end", 480}, {"events", events}});
    // 735 samples a frame at 60 frames a second is 44100 a second, so 480 frames make 352800
    // samples, or 8 s.
    ASSERT_EQ(sound.size(), 480u * 735u) << "one frame's worth of samples per frame";
    ASSERT_EQ(quiet.size(), sound.size());
    // Sample by sample difference, which needs the equal lengths asserted above.
    std::vector<float> flapped(sound.size());
    for (size_t i = 0; i < sound.size(); ++i) flapped[i] = sound[i] - quiet[i];
    std::vector<int> flaps, wins;
    const int muted = 331;  // the sound button is released in this frame
    std::istringstream lines(ReadText(dir.File("run.jsonl")));
    for (std::string line; std::getline(lines, line);) {
        const json e = json::parse(line);
        if (e["kind"] == "sound" && e["clip"] == "sounds/Flap.wav") flaps.push_back(e["frame"]);
        if (e["kind"] == "sound" && e["clip"] == "sounds/LevelWin.wav") wins.push_back(e["frame"]);
    }
    ASSERT_EQ(wins, (std::vector<int>{200}));
    ASSERT_GE(flaps.size(), 4u) << "two flaps before the mute and two after";
    // Compares the flap's frame with the one before it. The factor copes with the tail of an
    // earlier flap, and the added 1e-3 keeps tiny noise after pure silence from passing, where
    // four times nothing would still be nothing.
    for (const int f : flaps) {
        if (f >= muted) continue;
        // The clip starts in the very frame the flap was accepted.
        EXPECT_GT(FrameLoudness(flapped, f), 4 * FrameLoudness(flapped, f - 1) + 1e-3f) << f;
    }
    // Measured on the full recording, since the jingle plays in both runs and would cancel out of
    // the difference.
    EXPECT_GT(FrameLoudness(sound, 200), 4 * FrameLoudness(sound, 199) + 1e-3f) << "the jingle";
    // Starts one frame after the release, as the mute takes hold within that frame. The range
    // covers the taps at 400 and 430, so the samples must be exactly zero even while flaps are
    // accepted.
    for (int f = muted + 1; f <= 480; ++f) EXPECT_EQ(FrameLoudness(sound, f), 0) << f;
}

// The fail page's diamond only decorates the page: a loss pays no coin, and the save keeps
// the coins the player picked up in play before the crash.
// The end pages settle over the scene: each one's tint is clear as the page shows and eases to its
// own colour over 0.4 s of real time, however slow the level's end runs the game clock.
TEST(GameFlowScenario, TheEndPagesTintsEaseInAsTheyShow) {
    struct Case {
        const char* key;
        const char* tint;
        double alpha;
    };
    for (const Case& c :
         {Case{"W", "Canvas/LevelWin", 0.55}, Case{"R", "Canvas/GameOver/Veil", 0.45}}) {
        SCOPED_TRACE(c.key);
        TempFolder dir;
        // The page shows at frame 60, so the dumps are 0, 0.1, 0.2 and 0.5 s into the ease, the
        // last one past its 0.4 s.
        const GameRun run =
            Play(dir, Timeline(100, {Click(30, "TapToPlay"), Key(60, c.key)}), "60,66,72,90");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.Of("levelFinish").size(), 1u);
        EXPECT_EQ(run.Of("levelFinish")[0]["frame"], 60);
        std::vector<double> alphas;
        for (size_t dump = 0; dump < 4; ++dump) {
            const json colour = run.Field(dump, c.tint, "Image", "color");
            // Stops before the alpha, the fourth number of the colour, is read from something that
            // is not an array.
            ASSERT_TRUE(colour.is_array()) << colour;
            alphas.push_back(colour[3].get<double>());
        }
        EXPECT_NEAR(alphas[0], 0, 1e-6) << "clear as it shows";
        EXPECT_GT(alphas[1], 0.05 * c.alpha) << "a tenth of a second on";
        // For the win page this means 0.275, give or take 0.0275.
        EXPECT_NEAR(alphas[2], 0.5 * c.alpha, 0.05 * c.alpha) << "half way at 0.2 s";
        EXPECT_NEAR(alphas[3], c.alpha, 1e-6) << "all of it by 0.5 s";
        EXPECT_LT(alphas[1], alphas[2]);
    }
}

TEST(GameFlowScenario, ALossPaysNoCoin) {
    TempFolder dir;
    const json input =
        json::parse(ReadText(std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/Level1Crash.json"));
    // The dump is taken on the recording's own last frame, so it shows the coins after everything
    // on the fail page has played out.
    const int end = input["end"].get<int>();
    const GameRun run = Play(dir, input, std::to_string(end));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], false);
    // More than 300 frames, or 5 s, must remain after the loss; in a shorter run a late coin could
    // go unseen.
    ASSERT_GT(end - finishes[0]["frame"].get<int>(), 300) << "time enough for the diamond";
    const int lost = finishes[0]["frame"].get<int>();
    // Counts the coins from the events, to be compared with the running game and the save. All
    // three must agree, so neither a lost pickup nor an extra coin gets by.
    int inPlay = 0;
    for (const json& e : run.Of("event")) {
        if (e["name"] != "GameManager.OnCollectCoin") continue;
        EXPECT_LT(e["frame"].get<int>(), lost) << "a coin after the loss";
        ++inPlay;
    }
    const json coins = run.Field(0, "Managers/GameManager", "Player", "coins");
    ASSERT_TRUE(coins.is_number()) << coins;
    EXPECT_EQ(coins, inPlay);
    EXPECT_EQ(SavedProgress(dir).coins, inPlay);
}

TEST(GameFlowScenario, TheDemoTimelineRunsToItsEnd) {
    TempFolder dir;
    const json demo =
        json::parse(ReadText(std::string(SKIPPERHOP_SOURCE_CONTENT_DIR) + "/demo/demo.json"));
    const GameRun run = Play(dir, demo);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 3u);
    EXPECT_EQ(finishes[0]["win"], true);
    EXPECT_EQ(finishes[1]["win"], false);
    EXPECT_EQ(finishes[2]["win"], false);
    EXPECT_EQ(run.trace.back()["kind"], "end");
    // From level 1 the win leads to 2 and the skip to 3; the two losses do not move the player on.
    EXPECT_EQ(SavedProgress(dir).level, 3) << "won once and skipped once; the skip is saved";
}

// A copy of the shipped content whose catalogue has five entries, the third with fog.
TEST(GameFlowScenario, CatalogueWrapsAroundItsFiveEntries) {
    TempFolder content;
    const std::filesystem::path shipped = SKIPPERHOP_SOURCE_CONTENT_DIR;
    std::filesystem::copy(shipped, content.path(), std::filesystem::copy_options::recursive);
    json scene = json::parse(ReadText(content.File("scenes/Main.json")));
    json entries = json::array();
    // All five entries use the same level file, so they differ by index and fog alone and the test
    // does not depend on how many levels are shipped.
    for (int i = 0; i < 5; ++i) {
        const std::string path = "levels/Five" + std::to_string(i) + ".json";
        json fields{{"levelPrefab", "levels/Level1.json"}, {"fog", i == 2}};
        std::ofstream(content.File(path))
            << json{{"type", "ScriptableLevelPrefabs"}, {"fields", fields}}.dump();
        entries.push_back(path);
    }
    // Replaces the whole catalogue in the copied scene; the shipped files stay as they are.
    for (json& obj : scene["objects"])
        if (obj["name"] == "Managers")
            for (json& c : obj["children"][0]["components"])
                if (c["type"] == "LevelPrefabs") c["fields"]["levelPrefabs"] = entries;
    std::ofstream(content.File("scenes/Main.json")) << scene.dump();

    struct Case {
        int level, index;
    };
    // The expected index is (level - 1) modulo 5: level 5 is the last entry, 4, and level 6 gives
    // 5 modulo 5, back at 0, as does 11. Level 3 lands on the entry with fog.
    for (const Case c : {Case{1, 0}, Case{5, 4}, Case{6, 0}, Case{11, 0}, Case{3, 2}}) {
        TempFolder dir;
        game::PlayerData progress;
        progress.level = c.level;
        // The save has to be in the folder before the run, which then starts on that level without
        // playing up to it.
        testing_support::WriteSave(dir, progress);
        const GameRun run = Play(dir, Timeline(3, {}), "3", content.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto built = run.Of("level");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0]["index"], c.index) << "level " << c.level;
    }
}
