// Levels of the shipped content, played by the real binary, headless, from scripted input:
// the gates, the machine, the crash wall, the staircase and the chest of the flying levels;
// the walking level on the keyboard and on the stick; the light bulbs and revealed coins.

#include "flow/SaveSystem.h"
#include "support/SavedGame.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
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
    // The low coins along the way pay, and the staircase multiplies them.
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/LevelCoins", "Text", "text"), "9");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/BonusCoins", "Text", "text"), "9");
    EXPECT_EQ(Saved(dir).level, 2);
    EXPECT_EQ(Saved(dir).coins, 18);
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

// A save on level 2 with 7 coins.
void SeedLevel2(const TempFolder& dir) {
    game::PlayerData progress;
    progress.level = 2;
    progress.coins = 7;
    progress.tutorialPlayed = true;
    testing_support::WriteSave(dir, progress);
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
    const LevelRun run = Play(dir, "Level2Chest.json", 2320);
    ExpectGatesApplied(run.Of("gate"), {"+3", "x2", "-2"});
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    const auto opened = run.Of("animator");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["object"], "Level/Level2/TreasureChest");
    EXPECT_EQ(opened[0]["parameter"], "open");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/LevelCoins", "Text", "text"), "100");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/Multiplier", "Text", "text"), "x3");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/BonusCoins", "Text", "text"), "300");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/TotalCoins", "Text", "text"), "400");
    EXPECT_EQ(CoinsAfterFinish(run).size(), 50u);
    EXPECT_EQ(run.Field(0, "Canvas/CoinCounter/Coins", "Text", "text"), "407");
    EXPECT_EQ(Saved(dir).coins, 407);
    EXPECT_EQ(Saved(dir).level, 3);
    int pictures = 0;
    for (const json& scene : run.dumps["dumps"].back()["scenes"])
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

// A reward picture of its own on the win page is one coin more, not one of the 50 held back:
// the held-back pictures still bring all of theirs, and the save ends with every coin.
TEST(LevelScenario, AnExtraRewardPictureOnTheWinPageAddsItsCoinAndTheSaveKeepsEveryOne) {
    namespace fs = std::filesystem;
    TempFolder dir;
    SeedLevel2(dir);
    const fs::path content = fs::path(dir.path()) / "content";
    fs::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    json main = json::parse(ReadText((content / "scenes/Main.json").string()));
    json* canvas = nullptr;
    for (json& o : main["objects"])
        if (o["name"] == "Canvas") canvas = &o;
    ASSERT_NE(canvas, nullptr);
    json reward, *winPage = nullptr;
    for (json& page : (*canvas)["children"]) {
        if (page["name"] == "LevelWin") winPage = &page;
        if (page["name"] == "GameOver")
            for (const json& c : page["children"])
                if (c["name"] == "Diamond") reward = c;
    }
    ASSERT_NE(winPage, nullptr);
    ASSERT_TRUE(reward.is_object());
    reward["name"] = "Reward";
    for (json& c : reward["components"])
        if (c["type"] == "AnimateToCorner") c["fields"]["coins"] = 1;
    (*winPage)["children"].push_back(reward);
    std::ofstream(content / "scenes/Main.json") << main.dump(1);

    const std::string input = std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/Level2Chest.json";
    const LevelRun run = testing_support::RunScenario(
        dir,
        {"--headless", "--input", input, "--data-dir", dir.path(), "--content", content.string()},
        "2320");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CoinsAfterFinish(run).size(), 51u);
    EXPECT_EQ(run.Field(0, "Canvas/CoinCounter/Coins", "Text", "text"), "408");
    EXPECT_EQ(Saved(dir).coins, 408);
}

TEST(LevelScenario, QuittingWhileCoinsFlyOrRightAfterTheLastLandsLosesNone) {
    TempFolder first;
    SeedLevel2(first);
    const std::vector<int> credits = CoinsAfterFinish(Play(first, "Level2Chest.json", 2320));
    ASSERT_EQ(credits.size(), 50u);
    for (const int quitAt : {credits[10], credits.back()}) {
        TempFolder dir;
        SeedLevel2(dir);
        const std::string timeline = dir.File("quit.json");
        std::ofstream(timeline) << json{{"end", quitAt},
                                        {"events",
                                         {{{"frame", 30}, {"click", "TapToPlay"}},
                                          {{"frame", 700}, {"tap", {540, 960}}}}}}  // over the lava
                                       .dump();
        const auto r = RunSkipperhop({"--headless", "--input", timeline, "--data-dir", dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Saved(dir).coins, 407) << "quit at frame " << quitAt;
    }
}

// The walking level (fifth in the catalogue; the timelines reach it with the development
// shortcut that skips a level): the shoved crate, the ramp, the stairs, the moving platform,
// the arch and the chest.
struct WalkCase {
    const char* timeline;
    const char* walker;  // the variant the input chose
    const char* resting;
    bool ridesThePlatform;
    int dumpAt;         // after the win
    const char* coins;  // the dash on the keyboard skips one
};

TEST(LevelScenario, TheWalkingLevelIsWonOnTheKeyboardAndOnTheStick) {
    for (const WalkCase c :
         {WalkCase{"WalkKeyboard.json", "Walker", "StickWalker", true, 3090, "45"},
          WalkCase{"WalkStick.json", "StickWalker", "Walker", false, 2390, "46"}}) {
        SCOPED_TRACE(c.timeline);
        TempFolder dir;
        const LevelRun run = Play(dir, c.timeline, c.dumpAt);
        std::vector<std::string> levels;
        for (const json& l : run.Of("level")) levels.push_back(l["template"]);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.back(), "levels/Walk1.json");
        const auto finishes = run.Of("levelFinish");
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes[0]["win"], true);
        std::vector<std::string> animated;
        for (const json& a : run.Of("animator"))
            if (a["parameter"] != "Speed") animated.push_back(a["object"]);
        EXPECT_EQ(animated, (std::vector<std::string>{"Level/Walk1/Flag", "Level/Walk1/Flag",
                                                      "Level/Walk1/TreasureChest"}))
            << "through the arch, whose trigger the flag's clip takes, to the chest";

        const std::string walker = std::string("Level/Walk1/") + c.walker;
        const json& dump = run.dumps["dumps"].back();
        auto object = [&](const std::string& path) {
            for (const json& scene : dump["scenes"])
                for (const json& obj : scene["objects"])
                    if (obj["path"] == path) return obj;
            return json();
        };
        EXPECT_EQ(object(walker)["activeSelf"], true);
        EXPECT_EQ(object(std::string("Level/Walk1/") + c.resting)["activeSelf"], false);
        EXPECT_EQ(object("Player")["activeSelf"], false) << "the flying character rests";
        const json at = object(walker)["world"]["position"];
        EXPECT_GT(at[1].get<float>(), 2.9f) << "up the ramp and the stairs";
        EXPECT_GT(at[0].get<float>(), 16) << "over the gap";
        EXPECT_GT(at[2].get<float>(), 34) << "at the chest";
        EXPECT_EQ(run.Field(0, "Canvas/LevelWin/LevelCoins", "Text", "text"), c.coins);
        EXPECT_EQ(Saved(dir).level, 6);
        if (c.ridesThePlatform) {
            bool logged = false;
            for (const json& l : run.Of("log")) logged = logged || l["message"] == "Dash";
            EXPECT_TRUE(logged);
            const float crate = object("Level/Walk1/Crate1")["world"]["position"][0];
            EXPECT_GT(crate, 2.5f) << "shoved aside at the start";
        }
    }
}

// On the walking level's opening pad: a finger pressed on the lower half of the screen and
// dragged up pushes the on-screen stick, which brings the stick walker in and walks it forward;
// W held on the keyboard walks the keyboard walker and, here, does not win the level.
struct WalkInputCase {
    const char* name;
    json input;
    const char* walker;
};

TEST(LevelScenario, AFingerOnTheStickOrWOnTheKeysWalksTheWalkingLevel) {
    json skipToWalk1 = json::array();
    for (int frame = 2; frame <= 5; ++frame)
        skipToWalk1.push_back({{"frame", frame}, {"call", "GameManager.DEBUGlevel"}});
    skipToWalk1.push_back({{"frame", 30}, {"click", "TapToPlay"}});
    const json drag = {{{"frame", 40}, {"down", {270, 200}}},
                       {{"frame", 45}, {"move", {270, 280}}},
                       {{"frame", 50}, {"move", {270, 360}}}};
    const json w = {{{"frame", 40}, {"keyDown", "W"}}};
    for (const WalkInputCase& c :
         {WalkInputCase{"drag", drag, "StickWalker"}, WalkInputCase{"W", w, "Walker"}}) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        json events = skipToWalk1;
        for (const json& e : c.input) events.push_back(e);
        const std::string timeline = dir.File("walk.json");
        std::ofstream(timeline) << json{{"end", 130}, {"events", events}}.dump();
        const LevelRun run = testing_support::RunScenario(
            dir, {"--headless", "--input", timeline, "--data-dir", dir.path()}, "39,130");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.Of("levelFinish").empty()) << "nothing wins the level here";
        const std::string walker = std::string("Level/Walk1/") + c.walker;
        ASSERT_EQ(run.Object(1, walker)["activeSelf"], true);
        const float before = run.Object(0, "Level/Walk1/Walker")["world"]["position"][2];
        const float after = run.Object(1, walker)["world"]["position"][2];
        EXPECT_GT(after - before, 2.5f) << "walked forward for about 1.5 s";
    }
}

// On the walking level's menu, Down held on the keys or the stick pulled back walks nobody:
// both walkers stand where the level put them for five seconds, and no level ends. Once TAP TO
// PLAY starts it, the same input walks the chosen walker back off the opening pad; past its
// edge either walker falls into the kill zone and loses the level.
TEST(LevelScenario, TheWalkingLevelHoldsItsWalkersStillOnTheMenu) {
    struct Case {
        const char* name;
        json hold, release;
        const char* walker;
    };
    const Case cases[] = {
        {"keys", {{"keyDown", "DownArrow"}}, {{"keyUp", "DownArrow"}}, "Walker"},
        {"stick", {{"stick", {0, -1}}}, {{"stick", {0, 0}}}, "StickWalker"},
    };
    const auto at = [](json e, int frame) {
        e["frame"] = frame;
        return e;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        json events = json::array();
        for (int frame = 2; frame <= 5; ++frame)
            events.push_back({{"frame", frame}, {"call", "GameManager.DEBUGlevel"}});
        events.push_back(at(c.hold, 10));
        events.push_back(at(c.release, 310));
        events.push_back({{"frame", 320}, {"click", "TapToPlay"}});
        events.push_back(at(c.hold, 330));
        const std::string timeline = dir.File("walk.json");
        std::ofstream(timeline) << json{{"end", 700}, {"events", events}}.dump();
        const LevelRun run = testing_support::RunScenario(
            dir, {"--headless", "--input", timeline, "--data-dir", dir.path()}, "9,310,400");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const char* walker : {"Level/Walk1/Walker", "Level/Walk1/StickWalker"}) {
            const json before = run.Object(0, walker)["world"]["position"];
            const json after = run.Object(1, walker)["world"]["position"];
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(after[axis].get<double>(), before[axis].get<double>(), 0.05)
                    << walker << " axis " << axis;
        }
        const std::string walker = std::string("Level/Walk1/") + c.walker;
        const json fallen = run.Object(2, walker)["world"]["position"];
        EXPECT_LT(fallen[2].get<double>(), -4)
            << "walks back past the pad's edge once the level runs";
        EXPECT_LT(fallen[1].get<double>(), -0.2) << "and falls";
        const auto finishes = run.Of("levelFinish");
        ASSERT_EQ(finishes.size(), 1u) << "only the fall in play ends the level";
        EXPECT_GT(finishes[0]["frame"].get<int>(), 330);
        EXPECT_EQ(finishes[0]["win"], false);
    }
}

// The stick walker of WalkStick.json up the four 0.25 steps from the first plateau (top 2) to
// the second (top 3): never slowed by them and never sinking back.
TEST(LevelScenario, TheStickWalkerClimbsTheStairsAtItsOwnPace) {
    TempFolder dir;
    std::string frames;
    for (int f = 260; f <= 314; f += 6) frames += (frames.empty() ? "" : ",") + std::to_string(f);
    const std::string input = std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/WalkStick.json";
    const LevelRun run = testing_support::RunScenario(
        dir, {"--headless", "--input", input, "--data-dir", dir.path(), "--frames", "320"}, frames);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<json> at;
    for (size_t i = 0; i < run.dumps["dumps"].size(); ++i)
        at.push_back(run.Object(i, "Level/Walk1/StickWalker")["world"]["position"]);
    ASSERT_EQ(at.size(), 10u);
    EXPECT_NEAR(at.front()[1].get<double>(), 2, 0.01) << "on the first plateau";
    EXPECT_NEAR(at.back()[1].get<double>(), 3, 0.01) << "on the second";
    EXPECT_LT(at.front()[2].get<double>(), 19.46) << "before the first step";
    EXPECT_GT(at.back()[2].get<double>(), 21.86) << "past the last";
    for (size_t i = 1; i < at.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(at[i][1].get<double>(), at[i - 1][1].get<double>() - 1e-3) << "never sinks";
        EXPECT_NEAR(at[i][2].get<double>() - at[i - 1][2].get<double>(), 5.0 / 10, 0.02)
            << "5 units a second, steps or not";
    }
}

// The walkers' figures on the walking level: both stand at rest on the menu; walking, the
// legs swing opposite each other as far as the walker's Speed reaches (35 degrees at full speed
// on the keys, a fifth of that on a stick pushed a fifth of the way); let go, they come to rest.
TEST(LevelScenario, TheWalkersFigureStridesAsFarAsItWalksAndRestsStanding) {
    struct Case {
        const char* name;
        json hold, release;
        const char* walker;
        double speed;
        int every;  // frames between looks: ten to half a stride, which is slower when slower
    };
    const Case cases[] = {
        {"W", {{"keyDown", "W"}}, {{"keyUp", "W"}}, "Walker", 1, 2},
        {"stick nudged", {{"stick", {0, 0.2}}}, {{"stick", {0, 0}}}, "StickWalker", 0.2, 10},
    };
    const auto at = [](json e, int frame) {
        e["frame"] = frame;
        return e;
    };
    const auto turn = [](const json& limb) {
        const double degrees = limb["local"]["rotation"][0];
        return degrees > 180 ? degrees - 360 : degrees;
    };
    constexpr int kLooks = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At rest on the menu, then through half a stride once it is in, then at rest again.
        std::string frames = "28";
        for (int i = 0; i < kLooks; ++i) frames += "," + std::to_string(100 + i * c.every);
        const int released = 100 + kLooks * c.every;
        frames += "," + std::to_string(released + 100);
        TempFolder dir;
        json events = json::array();
        for (int frame = 2; frame <= 5; ++frame)
            events.push_back({{"frame", frame}, {"call", "GameManager.DEBUGlevel"}});
        events.push_back({{"frame", 30}, {"click", "TapToPlay"}});
        events.push_back(at(c.hold, 40));
        events.push_back(at(c.release, released));
        const std::string timeline = dir.File("walk.json");
        std::ofstream(timeline) << json{{"end", released + 100}, {"events", events}}.dump();
        const LevelRun run = testing_support::RunScenario(
            dir, {"--headless", "--input", timeline, "--data-dir", dir.path()}, frames);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.dumps["dumps"].size(), kLooks + 2u);
        const std::string figure = std::string("Level/Walk1/") + c.walker + "/Figure/";
        ASSERT_EQ(run.Object(1, figure + "LegL")["activeInHierarchy"], true);
        for (const char* walker : {"Walker", "StickWalker"})
            for (const char* leg : {"LegL", "LegR"}) {
                const json limb =
                    run.Object(0, std::string("Level/Walk1/") + walker + "/Figure/" + leg);
                EXPECT_NEAR(turn(limb), 0, 0.5) << walker << " stands on the menu";
            }
        double reach = 0;
        for (size_t i = 1; i <= kLooks; ++i) {
            const double left = turn(run.Object(i, figure + "LegL"));
            EXPECT_NEAR(left, -turn(run.Object(i, figure + "LegR")), 0.5)
                << "the legs swing opposite, look " << i;
            reach = std::max(reach, std::abs(left));
        }
        EXPECT_NEAR(reach, 35 * c.speed, 1.5 + c.speed) << "the stride reaches as far as the walk";
        for (const char* leg : {"LegL", "LegR"})
            EXPECT_NEAR(turn(run.Object(kLooks + 1, figure + leg)), 0, 0.5)
                << leg << " at rest again";
    }
}

TEST(LevelScenario, TheLightBulbsSetTheMultiplierAndRevealedCoinsAreCredited) {
    TempFolder dir;
    const LevelRun run = Play(dir, "Level3Bulbs.json", 2099);
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    const auto claims = run.Of("stairClaim");
    ASSERT_FALSE(claims.empty());
    EXPECT_LT(claims[0]["multiplyAmount"].get<int>(), 5) << "a step worth less than the bulbs";
    int credited = 0;
    for (const json& e : run.Of("event")) credited += e["name"] == "GameManager.OnCollectCoin";
    EXPECT_EQ(credited, 5) << "every revealed coin glided out and was picked up";

    EXPECT_EQ(run.Field(0, "Managers/GameManager", "GameManager", "lvlMultiplier"), 5);
    EXPECT_EQ(run.Field(0, "Level/Level3/BulbRow/Bulb2", "MeshRenderer", "sharedMaterial"),
              "materials/BulbDark.json")
        << "the row went dark again once passed; its multiplier stays";
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/Multiplier", "Text", "text"), "x5");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/LevelCoins", "Text", "text"), "5");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/BonusCoins", "Text", "text"), "25");
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/TotalCoins", "Text", "text"), "30");
    // The save holds the page's total, the bonus the coin pictures are still bringing too.
    EXPECT_EQ(Saved(dir).coins, 30);
    EXPECT_EQ(Saved(dir).level, 7);
    EXPECT_EQ(run.Field(0, "Level/Level3/LooseWall/Brick01", "Rigidbody", "isKinematic"), false)
        << "the wall fell loose when hit";
}

// The third level's slider carries a caterpillar that grows in while the level starts and
// keeps to rows of three on top of it; an arm of links reaches from the slider's post to the
// slider, spaced out along the way; and every release of the pointer puffs behind the
// character.
TEST(LevelScenario, TheSliderCarriesACaterpillarAndAnArmAndEachFlapPuffs) {
    TempFolder dir;
    const std::string input = std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/Level3Bulbs.json";
    const LevelRun run = testing_support::RunScenario(
        dir, {"--headless", "--input", input, "--data-dir", dir.path()}, "40,400");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Of("levelFinish").size(), 1u);
    EXPECT_EQ(run.Of("levelFinish")[0]["win"], true) << "the decorations change nothing";
    const auto at = [&](size_t dump, const std::string& path, int axis) {
        return run.Object(dump, "Level/Level3/" + path)["world"]["position"][axis].get<double>();
    };
    const auto types = [&](size_t dump) {
        std::vector<std::string> out;
        const json caterpillar = run.Object(dump, "Level/Level3/Caterpillar");
        for (const json& c : caterpillar["components"]) out.push_back(c["type"]);
        return out;
    };

    // Growing at the start; later full grown, its growth gone for good.
    const double early = run.Object(0, "Level/Level3/Caterpillar")["local"]["scale"][0];
    const double grown = run.Object(1, "Level/Level3/Caterpillar")["local"]["scale"][0];
    EXPECT_LT(early, 0.5);
    EXPECT_GT(grown, 0.8);
    EXPECT_EQ(types(0), (std::vector<std::string>{"SnakeMovement", "ExpandByTime"}));
    EXPECT_EQ(types(1), (std::vector<std::string>{"SnakeMovement"}));

    // Rows of three 0.6 apart, on the slider's top, each row 0.1 further back, near the nose.
    const double noseX = at(1, "Slider/Nose", 0), noseY = at(1, "Slider/Nose", 1);
    for (int i = 0; i < 6; ++i) {
        const std::string seg = "Caterpillar/Seg" + std::to_string(i);
        SCOPED_TRACE(seg);
        const int row = i / 3;
        EXPECT_NEAR(at(1, seg, 1), noseY, 0.05);
        EXPECT_NEAR(at(1, seg, 2), at(1, "Slider/Nose", 2) - 0.1 * row, 0.01);
        EXPECT_NEAR(at(1, seg, 0), at(1, "Caterpillar/Seg" + std::to_string(i % 3), 0), 0.01);
        if (i % 3) {
            EXPECT_NEAR(at(1, seg, 0) - at(1, "Caterpillar/Seg" + std::to_string(i - 1), 0), 0.6,
                        0.01);
        }
        EXPECT_NEAR(at(1, seg, 0), noseX, 2.0);
    }

    // The first link stays on the post; the others run out toward the slider in order.
    EXPECT_DOUBLE_EQ(at(1, "Arm/Link0", 0), at(1, "SliderLeft", 0));
    ASSERT_GT(at(1, "Slider", 0), at(1, "SliderLeft", 0) + 4) << "the slider is out";
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(at(1, "Arm/Link" + std::to_string(i), 0),
                  at(1, "Arm/Link" + std::to_string(i - 1), 0) + 1)
            << i;

    // The run's pointer releases: the tap on the prompt (pressed at 30) and the taps at 1020
    // and 1040; the puff plays in each release's frame.
    std::vector<int> puffs;
    for (const json& p : run.Of("particles"))
        if (p["emitter"] == "Player/Plimmy/FlapPuff") puffs.push_back(p["frame"]);
    EXPECT_EQ(puffs, (std::vector<int>{31, 1021, 1041}));
}

TEST(LevelScenario, TheYardIsWalkedPlankToPlankToItsChestByTheRigidBodyRunnerOnTheStick) {
    TempFolder dir;
    const LevelRun run = Play(dir, "WalkYard.json", 2345);
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    EXPECT_EQ(run.Field(0, "Level/Walk2/Runner", "RigidbodyCharacter", "Speed"), 4);
    for (const json& scene : run.dumps["dumps"].back()["scenes"])
        for (const json& obj : scene["objects"])
            if (obj["path"] == "Level/Walk2/Runner") {
                EXPECT_EQ(obj["activeSelf"], true);
                EXPECT_GT(obj["world"]["position"][2].get<float>(), 20) << "at the chest";
            }
    // The chest's 20 and every coin of the walk: over each plank and across the yards
    // between them, from side to side.
    EXPECT_EQ(run.Field(0, "Canvas/LevelWin/LevelCoins", "Text", "text"), "56");
    EXPECT_EQ(Saved(dir).level, 8);
}

}  // namespace

// The walking level's lantern bobs while the level waits on its menu: up and down by its
// Bobber's height about where the level put it, once every period, and never sideways.
TEST(LevelScenario, TheWalkingLevelsLanternBobsAboutWhereItHangs) {
    json events = json::array();
    for (int frame = 2; frame <= 5; ++frame)
        events.push_back({{"frame", frame}, {"call", "GameManager.DEBUGlevel"}});
    TempFolder dir;
    const std::string timeline = dir.File("wait.json");
    std::ofstream(timeline) << json{{"end", 300}, {"events", events}}.dump();
    // Eight looks over 2.5 s, the lantern's period: the highest and lowest of them come within
    // cos(22.5 degrees) of the height, wherever in its bob the lantern started.
    std::string at;
    for (int frame = 150; frame < 300; frame += 19)
        at += (at.empty() ? "" : ",") + std::to_string(frame);
    const LevelRun run = testing_support::RunScenario(
        dir, {"--headless", "--input", timeline, "--data-dir", dir.path()}, at);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Field(0, "Level/Walk1/Lantern", "Bobber", "height"), 0.3);
    float low = 5, high = 5;
    for (size_t i = 0; i < run.dumps["dumps"].size(); ++i) {
        const json p = run.Object(i, "Level/Walk1/Lantern")["world"]["position"];
        ASSERT_TRUE(p.is_array()) << "dump " << i;
        EXPECT_FLOAT_EQ(p[0].get<float>(), 16.5f);
        EXPECT_NEAR(p[2].get<float>(), 27.8641f, 1e-3);
        low = std::min(low, p[1].get<float>());
        high = std::max(high, p[1].get<float>());
    }
    EXPECT_GT(high, 5.27f);
    EXPECT_LT(high, 5.301f);
    EXPECT_LT(low, 4.73f);
    EXPECT_GT(low, 4.699f);
    EXPECT_TRUE(run.Of("levelFinish").empty()) << "it only waits on the menu";
}
