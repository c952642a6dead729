// Levels 1 and 2 of the shipped content, played by the real binary, headless, from scripted
// tap patterns: the gates, the machine, the crash wall, the staircase and the chest.

#include "flow/SaveSystem.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace {

struct LevelRun {
    std::vector<json> trace;
    json dump;

    std::vector<json> Of(const std::string& kind) const {
        std::vector<json> out;
        for (const json& line : trace)
            if (line["kind"] == kind) out.push_back(line);
        return out;
    }
    json Field(const std::string& path, const std::string& type, const std::string& field) const {
        for (const json& scene : dump["dumps"].back()["scenes"])
            for (const json& obj : scene["objects"])
                if (obj["path"] == path)
                    for (const json& c : obj["components"])
                        if (c["type"] == type) return c["fields"][field];
        return "missing";
    }
};

LevelRun Play(const TempFolder& dir, const std::string& timeline, int dumpAt) {
    const std::string input = std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/" + timeline;
    const auto r = RunSkipperhop({"--headless", "--input", input, "--data-dir", dir.path(),
                                  "--trace", dir.File("trace.jsonl"), "--dump",
                                  dir.File("dump.json"), "--dump-at", std::to_string(dumpAt)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    LevelRun run;
    std::istringstream lines(ReadText(dir.File("trace.jsonl")));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(json::parse(line));
    run.dump = json::parse(ReadText(dir.File("dump.json")));
    return run;
}

game::PlayerData Saved(const TempFolder& dir) {
    const std::string bytes = ReadText(dir.path() + std::string(game::SaveSystem::kFileName));
    return game::SaveSystem::Decode(
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size()))
        .data;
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
    const LevelRun run = Play(dir, "Level1Win.json", 1690);
    const auto gates = run.Of("gate");
    ExpectGatesApplied(gates, {"+3", "x2", "+3", "-5", "/2"});
    ASSERT_EQ(gates.size(), 5u);
    EXPECT_EQ(gates[4]["before"].get<int>(), gates[3]["after"].get<int>() - 5)
        << "the machine took its 5 items";
    EXPECT_EQ(run.Field("Level/Level1/Machine", "TindlMachine", "health"), 0);

    const auto claims = run.Of("stairClaim");
    ASSERT_EQ(claims.size(), 1u);
    const int multiplier = claims[0]["multiplyAmount"];
    EXPECT_GE(multiplier, 1);
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    EXPECT_EQ(finishes[0]["frame"], claims[0]["frame"])
        << "won at the end of the frame of the landing";

    EXPECT_EQ(run.Field("Managers/GameManager", "GameManager", "lvlMultiplier"), multiplier);
    EXPECT_EQ(run.Field("Canvas/LevelWin/Multiplier", "Text", "text"),
              "x" + std::to_string(multiplier));
    // Nothing in level 1 credits coins, so the bonus (multiplier × level coins) is 0 too.
    EXPECT_EQ(run.Field("Canvas/LevelWin/LevelCoins", "Text", "text"), "0");
    EXPECT_EQ(run.Field("Canvas/LevelWin/BonusCoins", "Text", "text"), "0");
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
    EXPECT_EQ(run.Field("Player/Plimmy", "StackManager", "currentStackAmount"), 0);
    EXPECT_EQ(Saved(dir).level, 1);
    EXPECT_EQ(Saved(dir).failCounter, 1);
}

// A save on level 2 with 7 coins.
void SeedLevel2(const TempFolder& dir) {
    game::PlayerData progress;
    progress.level = 2;
    progress.coins = 7;
    progress.tutorialPlayed = true;
    const auto bytes = game::SaveSystem::Encode(progress);
    std::ofstream(dir.path() + std::string(game::SaveSystem::kFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The frames of the coin credits after the level finish.
std::vector<int> CoinsAfterFinish(const LevelRun& run) {
    std::vector<int> frames;
    const int finish = run.Of("levelFinish").at(0)["frame"];
    for (const json& e : run.Of("event"))
        if (e["name"] == "GameManager.OnCollectCoin" && e["frame"] > finish)
            frames.push_back(e["frame"]);
    return frames;
}

// The bulbs before the chest triple its 100 coins: 250 of the 300 bonus coins are credited
// at the finish and 50 fly in as pictures, one coin each, so counter and save reach the
// page's TOTAL of 400.
TEST(LevelScenario, Level2IsWonAtTheChestAndEveryCoinOfItsTotalArrives) {
    TempFolder dir;
    SeedLevel2(dir);
    const LevelRun run = Play(dir, "Level2Chest.json", 1290);
    ExpectGatesApplied(run.Of("gate"), {"+3", "x2", "-2"});
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    const auto opened = run.Of("animator");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["object"], "Level/Level2/TreasureChest");
    EXPECT_EQ(opened[0]["parameter"], "open");
    EXPECT_EQ(run.Field("Canvas/LevelWin/LevelCoins", "Text", "text"), "100");
    EXPECT_EQ(run.Field("Canvas/LevelWin/Multiplier", "Text", "text"), "x3");
    EXPECT_EQ(run.Field("Canvas/LevelWin/BonusCoins", "Text", "text"), "300");
    EXPECT_EQ(run.Field("Canvas/LevelWin/TotalCoins", "Text", "text"), "400");
    EXPECT_EQ(CoinsAfterFinish(run).size(), 50u);
    EXPECT_EQ(run.Field("Canvas/CoinCounter/Coins", "Text", "text"), "407");
    EXPECT_EQ(Saved(dir).coins, 407);
    EXPECT_EQ(Saved(dir).level, 3);
    int pictures = 0;
    for (const json& scene : run.dump["dumps"].back()["scenes"])
        for (const json& obj : scene["objects"]) {
            const std::string path = obj["path"];
            if (path.rfind("Canvas/CoinFlight/FlyingCoin", 0) == 0 ||
                path.rfind("Canvas/CoinImage", 0) == 0) {
                ++pictures;
                EXPECT_FALSE(obj["activeSelf"].get<bool>()) << path << " stays on screen";
            }
        }
    EXPECT_EQ(pictures, 23) << "20 flying pictures and 3 that pop at the counter";
}

TEST(LevelScenario, QuittingWhileCoinsFlyOrRightAfterTheLastLandsLosesNone) {
    TempFolder first;
    SeedLevel2(first);
    const std::vector<int> credits = CoinsAfterFinish(Play(first, "Level2Chest.json", 1290));
    ASSERT_EQ(credits.size(), 50u);
    for (const int quitAt : {credits[10], credits.back()}) {
        TempFolder dir;
        SeedLevel2(dir);
        const std::string timeline = dir.File("quit.json");
        std::ofstream(timeline)
            << json{{"end", quitAt}, {"events", {{{"frame", 30}, {"click", "TapToPlay"}}}}}.dump();
        const auto r = RunSkipperhop({"--headless", "--input", timeline, "--data-dir", dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Saved(dir).coins, 407) << "quit at frame " << quitAt;
    }
}

}  // namespace
