// skipperhop verify-levels, the real binary: the shipped tutorial levels pass with their report
// and plots written, so do the walking and runner levels; a level the bot cannot win makes it
// fail, name the level and say where each run lost, and each fault a player would notice fails
// with its reason.

#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace fs = std::filesystem;

TEST(VerifyLevelsScenario, TheTutorialLevelsAreWonAndLostWithTheirReportAndPlots) {
    TempFolder dir;
    const auto run = RunSkipperhop(
        {"verify-levels", "1", "2", "--seeds", "1", "--jobs", "2", "--report", dir.File("report")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json report = json::parse(ReadText(dir.File("report/report.json")));
    ASSERT_EQ(report["levels"].size(), 2u);
    for (const json& level : report["levels"]) {
        EXPECT_TRUE(level["won"].get<bool>()) << level.dump();
        EXPECT_TRUE(level["lossReachable"].get<bool>()) << level.dump();
        const double seconds = level["timeToWin"]["mean"];
        EXPECT_GE(seconds, 30);
        EXPECT_LE(seconds, 60);
        EXPECT_GT(level["finalStack"].get<int>(), 0);
        const std::string plot = ReadText(dir.File("report/" + level["plot"].get<std::string>()));
        EXPECT_EQ(plot.rfind("<svg", 0), 0u);
        EXPECT_NE(plot.find("<polyline"), std::string::npos);
    }
    // The first tutorial's machine takes back part of the stack; the second only adds. Both
    // stay gentle.
    const json& first = report["levels"][0];
    const json& second = report["levels"][1];
    EXPECT_GT(first["deepestCut"].get<double>(), 0.05) << first.dump();
    EXPECT_EQ(second["deepestCut"].get<double>(), 0.0) << second.dump();
    for (const json* level : {&first, &second}) {
        EXPECT_GE((*level)["difficulty"].get<double>(), 0.0);
        EXPECT_LT((*level)["difficulty"].get<double>(), 0.2) << level->dump();
    }
    // The first level ends on the staircase, the second at the chest; both plots mark it.
    EXPECT_NE(ReadText(dir.File("report/level-01.svg")).find(">stairs<"), std::string::npos);
    EXPECT_NE(ReadText(dir.File("report/level-02.svg")).find(">chest<"), std::string::npos);
    EXPECT_NE(run.out.find("| 1 | levels/Level1.json | yes |"), std::string::npos) << run.out;
}

TEST(VerifyLevelsScenario, TheWalkingAndRunnerLevelsAreWonAndLostLikeTheOthers) {
    TempFolder dir;
    const auto run = RunSkipperhop({"verify-levels", "5", "7", "8", "9", "--seeds", "1", "--jobs",
                                    "4", "--report", dir.File("report")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json report = json::parse(ReadText(dir.File("report/report.json")));
    ASSERT_EQ(report["levels"].size(), 4u);
    for (const json& level : report["levels"]) {
        SCOPED_TRACE(level["template"].get<std::string>());
        EXPECT_TRUE(level["won"].get<bool>());
        EXPECT_TRUE(level["lossReachable"].get<bool>());
        EXPECT_GE(level["timeToWin"]["min"].get<double>(), 30);
        EXPECT_LE(level["timeToWin"]["max"].get<double>(), 60);
        EXPECT_GT(level["finalStack"].get<int>(), 0);
        EXPECT_NE(level["plot"], "");
    }
    for (const char* row :
         {"| 5 | levels/Walk1.json | yes |", "| 7 | levels/Walk2.json | yes |",
          "| 8 | levels/PipeRun.json | yes |", "| 9 | levels/LaneRun.json | yes |"})
        EXPECT_NE(run.out.find(row), std::string::npos) << run.out;
    EXPECT_NE(ReadText(dir.File("report/level-05.svg")).find(">chest<"), std::string::npos);
    EXPECT_NE(ReadText(dir.File("report/level-09.svg")).find(">finish<"), std::string::npos);
}

namespace {

// A copy of the shipped content with the given levels of tests/fixtures/content/verify in the
// catalogue's first places; returns the copy's folder.
fs::path ContentWithFixtures(const TempFolder& dir, const std::vector<std::string>& fixtures) {
    fs::path content = fs::path(dir.path()) / "content";
    fs::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::create_directories(content / "levels/verify");
    for (size_t i = 0; i < fixtures.size(); ++i) {
        const std::string file = "levels/verify/" + fixtures[i] + ".json";
        fs::copy_file(
            fs::path(SKIPPERHOP_TEST_FIXTURES) / "content/verify" / (fixtures[i] + ".json"),
            content / file);
        std::ofstream(content / ("levels/Catalogue" + std::to_string(i + 1) + ".json"))
            << json{{"type", "ScriptableLevelPrefabs"}, {"fields", {{"levelPrefab", file}}}};
    }
    return content;
}

}  // namespace

// Each level under tests/fixtures/content/verify breaks one thing a player would notice; put in
// the catalogue's first places, verify-levels fails each with the reason for it.
TEST(VerifyLevelsScenario, EachLevelAPlayerWouldFaultFailsWithItsReason) {
    struct Case {
        const char* fixture;
        const char* reason;
    };
    const Case cases[] = {
        {"IdleWin", "is won by an idle player (tap to play, then nothing)"},
        {"DeadAir", "s of dead air"},
        {"ZeroPay", "pays nothing for a win: the careful win's total is 0 coins"},
        {"MoverNeverMet", "things no run met: mover Level/MoverNeverMet/Windmill"},
        // Both triggers are flown through, but one fires an animation trigger nothing reads
        // and the other reveals its sign where it already stands.
        {"ReactionUnseen",
         "2 things no run met: trigger Level/ReactionUnseen/Fire, trigger "
         "Level/ReactionUnseen/Reveal"},
        {"InvisibleMachine",
         "has hazards with no mesh to show them: machine Level/InvisibleMachine/Machine"},
    };
    TempFolder dir;
    std::vector<std::string> fixtures;
    std::vector<std::string> args{"verify-levels"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        fixtures.emplace_back(cases[i].fixture);
        args.push_back(std::to_string(i + 1));
    }
    const fs::path content = ContentWithFixtures(dir, fixtures);
    for (const char* a : {"--seeds", "1", "--jobs", "5", "--content"}) args.emplace_back(a);
    args.push_back(content.string());
    args.push_back("--report");
    args.push_back(dir.File("report"));

    const auto run = RunSkipperhop(args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const json report = json::parse(ReadText(dir.File("report/report.json")));
    ASSERT_EQ(report["levels"].size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].fixture);
        const json& level = report["levels"][i];
        EXPECT_TRUE(level["won"].get<bool>()) << level["problems"].dump(1);
        const std::string problems = level["problems"].dump();
        EXPECT_NE(problems.find(cases[i].reason), std::string::npos) << level["problems"].dump(1);
        EXPECT_NE(run.err.find("skipperhop: level " + std::to_string(i + 1) + " (levels/verify/" +
                               cases[i].fixture + ".json)"),
                  std::string::npos)
            << run.err;
    }
    // The dead air is placed where it is: after the gates, before the staircase.
    EXPECT_GT(report["levels"][1]["deadAir"]["seconds"].get<double>(), 15);
    EXPECT_GT(report["levels"][1]["deadAir"]["fromZ"].get<double>(), 20);
}

// A careful run that loses says where, and what it ran into last.
TEST(VerifyLevelsScenario, ALevelThatCannotBeWonSaysWhereEachRunLost) {
    TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    fs::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    json level = json::parse(ReadText((content / "levels/Level1.json").string()));
    level["root"]["children"].push_back(
        {{"template", "templates/MinusGate.json"},
         {"name", "Wall"},
         {"transform", {{"position", {0, 0, 20}}}},
         {"overrides",
          {{{"component", "MultiplyGate"}, {"fields", {{"amount", 100}}}},
           {{"component", "BoxCollider"},
            {"fields", {{"size", {8, 40, 0.6}}, {"center", {0, 20, 0}}}}}}}});
    std::ofstream(content / "levels/Level1.json") << level.dump(1);
    const auto run = RunSkipperhop({"verify-levels", "1", "--seeds", "1", "--content",
                                    content.string(), "--report", dir.File("report")});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("cannot be won: the bot won 0 of 1 runs; seed 1 lost after"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("last touching the gate Level/Level1/Wall"), std::string::npos)
        << run.err;
}

// A level is won only when every seed's careful run wins it. In OneSeedLoses a wall of the
// whole track's height stands at a random place between the middle of the track and beside
// it, so it blocks the run of some seeds and not of others.
TEST(VerifyLevelsScenario, ALevelThatOneSeedLosesIsNotWon) {
    TempFolder dir;
    const fs::path content = ContentWithFixtures(dir, {"OneSeedLoses"});
    const auto run = RunSkipperhop({"verify-levels", "1", "--seeds", "6", "--jobs", "4",
                                    "--content", content.string(), "--report", dir.File("report")});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const json level = json::parse(ReadText(dir.File("report/report.json")))["levels"][0];
    std::vector<int> lost;
    int won = 0;
    for (const json& r : level["runs"])
        if (r["goal"] == "win" && r["noise"] == 0) {
            if (r["won"].get<bool>())
                ++won;
            else
                lost.push_back(r["seed"]);
        }
    ASSERT_TRUE(won > 0 && !lost.empty())
        << "the fixture's wall should block some of the six seeds and not all: "
        << level["runs"].dump();
    EXPECT_FALSE(level["won"].get<bool>());
    EXPECT_NE(run.err.find("cannot be won: the bot won " + std::to_string(won) + " of 6 runs"),
              std::string::npos)
        << run.err;
    for (int seed : lost)
        EXPECT_NE(run.err.find("seed " + std::to_string(seed) + " lost after"), std::string::npos)
            << seed << ": " << run.err;
    EXPECT_NE(run.err.find("last touching the gate Level/OneSeedLoses/Slider/Wall"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("| 1 | levels/verify/OneSeedLoses.json | NO |"), std::string::npos)
        << run.out;
}
