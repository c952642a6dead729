// The game flow on the shipped content: the real binary, headless, driven by input timelines.

#include "flow/SaveSystem.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using GameRun = testing_support::ScenarioRun;
using testing_support::TempFolder;

namespace {

GameRun Play(const TempFolder& dir, const json& timeline, const std::string& dumpAt = "",
             const std::string& content = "") {
    { std::ofstream(dir.File("input.json")) << timeline.dump(); }
    std::vector<std::string> args{"--headless", "--input", dir.File("input.json"), "--data-dir",
                                  dir.path()};
    if (!content.empty()) args.insert(args.end(), {"--content", content});
    return testing_support::RunScenario(dir, args, dumpAt);
}

game::PlayerData SavedProgress(const TempFolder& dir) {
    const std::string bytes = ReadText(dir.path() + std::string(game::SaveSystem::kFileName));
    const auto decoded = game::SaveSystem::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(decoded) << decoded.error().why;
    return decoded.value_or(game::PlayerData());
}

json Timeline(int end, std::vector<json> events) {
    return {{"end", end}, {"events", events}};
}
json Click(int frame, const char* name) {
    return {{"frame", frame}, {"click", name}};
}
json Key(int frame, const char* key) {
    return {{"frame", frame}, {"key", key}};
}

}  // namespace

TEST(GameFlowScenario, FirstStartCreatesTheSaveAndShowsTheTutorialMenu) {
    TempFolder dir;
    const GameRun run = Play(dir, Timeline(5, {}), "5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto saves = run.Of("save");
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.front()["bytes"], 227 + game::SaveSystem::kLibraryName.size());
    EXPECT_EQ(SavedProgress(dir).level, 1);
    EXPECT_EQ(run.Field(0, "Canvas/MainMenu/LevelText", "Text", "text"), "Tutorial");
    EXPECT_EQ(run.Events(), (std::vector<std::string>{"GameManager.OnPrepareLevel"}));
    EXPECT_EQ(run.Object(0, "Canvas/TapToPlay")["activeSelf"], true);
}

TEST(GameFlowScenario, AWinRaisesEndThenWinShowsTheWinPageAndSavesLevel2) {
    TempFolder dir;
    const GameRun run = Play(dir,
                             Timeline(130, {Click(30, "TapToPlay"), Key(90, "W"), Key(100, "R"),
                                            Click(120, "NextLevelButton")}),
                             "95");
    ASSERT_EQ(run.exitCode, 0) << run.err;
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
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["event"], "game_started");
    EXPECT_EQ(reports[0]["level"], "1");
    EXPECT_EQ(reports[1]["event"], "game_finished");
    EXPECT_EQ(reports[1]["win"], true);
    EXPECT_EQ(reports[1]["level"], "0") << "a tutorial reports level 0";
    const std::string analytics = ReadText(dir.File("analytics.jsonl"));
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), '\n'), 2);
}

TEST(GameFlowScenario, FinishGuardIgnoresAFailWithinHalfASecondOfAWin) {
    TempFolder dir;
    // Win at 1.5 s, continue and start again at once, then R 0.4 s after the win.
    const GameRun run =
        Play(dir, Timeline(140, {Click(30, "TapToPlay"), Key(90, "W"), Click(96, "NextLevelButton"),
                                 Click(100, "TapToPlay"), Key(114, "R")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
}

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
    EXPECT_EQ(saved.failCounter, 2);
    EXPECT_EQ(run.Field(2, "Managers/GameManager", "Player", "level"), 2);
    EXPECT_EQ(run.Field(2, "Managers/GameManager", "GameManager", "levelFailCounter"), 2);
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
    EXPECT_EQ(SavedProgress(dir).level, 2)
        << "won once; the skip reaches the file with the next finish";
}

// A copy of the shipped content whose catalogue has five entries, the third with fog.
TEST(GameFlowScenario, CatalogueWrapsAroundItsFiveEntries) {
    TempFolder content;
    const std::filesystem::path shipped = SKIPPERHOP_SOURCE_CONTENT_DIR;
    std::filesystem::copy(shipped, content.path(), std::filesystem::copy_options::recursive);
    json scene = json::parse(ReadText(content.File("scenes/Main.json")));
    json entries = json::array();
    for (int i = 0; i < 5; ++i) {
        const std::string path = "levels/Five" + std::to_string(i) + ".json";
        json fields{{"levelPrefab", "levels/Level1.json"}, {"fog", i == 2}};
        std::ofstream(content.File(path))
            << json{{"type", "ScriptableLevelPrefabs"}, {"fields", fields}}.dump();
        entries.push_back(path);
    }
    for (json& obj : scene["objects"])
        if (obj["name"] == "Managers")
            for (json& c : obj["children"][0]["components"])
                if (c["type"] == "LevelPrefabs") c["fields"]["levelPrefabs"] = entries;
    std::ofstream(content.File("scenes/Main.json")) << scene.dump();

    struct Case {
        int level, index;
    };
    for (const Case c : {Case{1, 0}, Case{5, 4}, Case{6, 0}, Case{11, 0}, Case{3, 2}}) {
        TempFolder dir;
        game::PlayerData progress;
        progress.level = c.level;
        const auto bytes = game::SaveSystem::Encode(progress);
        std::ofstream(dir.path() + std::string(game::SaveSystem::kFileName), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const GameRun run = Play(dir, Timeline(3, {}), "3", content.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto built = run.Of("level");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0]["index"], c.index) << "level " << c.level;
    }
}
