// Levels 1 and 2 of the shipped content, played by the real binary, headless, from scripted
// tap patterns: the gates, the machine, the crash wall, the staircase and the chest.

#include "flow/SaveSystem.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using LevelRun = testing_support::ScenarioRun;
using testing_support::TempFolder;

namespace {

LevelRun Play(const TempFolder& dir, const std::string& timeline, int dumpAt) {
    const std::string input = std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/" + timeline;
    LevelRun run = testing_support::RunScenario(
        dir, {"--headless", "--input", input, "--data-dir", dir.path()}, std::to_string(dumpAt));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run;
}

game::PlayerData Saved(const TempFolder& dir) {
    const std::string bytes = ReadText(dir.path() + std::string(game::SaveSystem::kFileName));
    return game::SaveSystem::Decode(
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size()))
        .value_or(game::PlayerData());
}

// The stack after each gate follows from the one before it and the gate's operation.
void ExpectGatesApplied(const std::vector<json>& gates, const std::vector<std::string>& expected) {
    ASSERT_EQ(gates.size(), expected.size());
    for (size_t i = 0; i < gates.size(); ++i) {
        const json& g = gates[i];
        const std::string op = g["operation"];
        EXPECT_EQ(op, expected[i]);
        const int before = g["before"], after = g["after"], n = std::stoi(op.substr(1));
        const int want = op[0] == '+'   ? before + n
                         : op[0] == '-' ? before - n
                         : op[0] == 'x' ? before * n
                                        : before / n;
        EXPECT_EQ(after, want) << op;
    }
}

TEST(LevelScenario, ATapPatternWinsLevel1OnTheStaircase) {
    TempFolder dir;
    const LevelRun run = Play(dir, "Level1Win.json", 2090);
    const auto gates = run.Of("gate");
    ExpectGatesApplied(gates, {"+3", "x2", "+3", "-5", "/2"});
    ASSERT_EQ(gates.size(), 5u);
    EXPECT_EQ(gates[4]["before"].get<int>(), gates[3]["after"].get<int>() - 5)
        << "the machine took its 5 items";
    EXPECT_EQ(run.Field(0, "Level/Level1/Machine", "TindlMachine", "health"), 0);

    const auto claims = run.Of("stairClaim");
    ASSERT_EQ(claims.size(), 1u);
    const int multiplier = claims[0]["multiplyAmount"];
    EXPECT_GE(multiplier, 1);
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    EXPECT_EQ(finishes[0]["frame"], claims[0]["frame"])
        << "won at the end of the frame of the landing";

    EXPECT_EQ(run.Field(0, "Managers/GameManager", "GameManager", "lvlMultiplier"), multiplier);
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/Multiplier", "Text", "text"),
              "x" + std::to_string(multiplier));
    // Nothing in level 1 credits coins, so the bonus (multiplier × level coins) is 0 too.
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/LevelCoins", "Text", "text"), "0");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/BonusCoins", "Text", "text"), "0");
    EXPECT_EQ(Saved(dir).level, 2);
    EXPECT_EQ(Saved(dir).coins, 0);
}

TEST(LevelScenario, CrashingIntoTheWallUntilTheStackIsEmptyLosesLevel1) {
    TempFolder dir;
    const LevelRun run = Play(dir, "Level1Crash.json", 1790);
    const auto gates = run.Of("gate");
    ASSERT_EQ(gates.size(), 5u);
    const int atTheWall = gates[4]["after"];
    ASSERT_GT(atTheWall, 1);
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], false);
    EXPECT_TRUE(run.Of("stairClaim").empty());
    // Each crash costs an item, and so does every fifth of a second pressed against the wall.
    int hitsAtTheWall = 0;
    for (const json& e : run.Of("event"))
        if (e["name"] == "ObstacleHandler.OnHitObstacle" && e["frame"] > gates[4]["frame"])
            ++hitsAtTheWall;
    EXPECT_GE(hitsAtTheWall, 1);
    EXPECT_LE(hitsAtTheWall, atTheWall);
    EXPECT_EQ(run.Field(0, "Player/Plimmy", "StackManager", "currentStackAmount"), 0);
    EXPECT_EQ(Saved(dir).level, 1);
    EXPECT_EQ(Saved(dir).failCounter, 1);
}

TEST(LevelScenario, Level2IsWonAtTheChest) {
    TempFolder dir;
    game::PlayerData progress;
    progress.level = 2;
    progress.coins = 7;
    progress.tutorialPlayed = true;
    const auto bytes = game::SaveSystem::Encode(progress);
    std::ofstream(dir.path() + std::string(game::SaveSystem::kFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const LevelRun run = Play(dir, "Level2Chest.json", 2190);
    ExpectGatesApplied(run.Of("gate"), {"+3", "x2", "-2"});
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    const auto opened = run.Of("animator");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["object"], "Level/Level2/TreasureChest");
    EXPECT_EQ(opened[0]["parameter"], "open");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/LevelCoins", "Text", "text"), "100");
    EXPECT_EQ(Saved(dir).coins, 107);
    EXPECT_EQ(Saved(dir).level, 3);
}

}  // namespace
