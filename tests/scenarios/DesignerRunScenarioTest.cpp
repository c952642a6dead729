// A designer's runs of the real binary: starting on any catalogue level, playing one level file
// alone, and leaving the player's saved progress as it was either way.

#include "support/RunBinary.h"
#include "support/SavedGame.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunScenario;
using testing_support::TempFolder;

namespace {

const std::string kFixtures = SKIPPERHOP_TEST_FIXTURES;

// Points the default data folder ($XDG_DATA_HOME/skipperhop) into a test's folder, which holds
// a save at level 3, for one scope.
class SavedHome {
  public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
    // folders have to exist before the save is copied into them, and before_ is read last so that
    // it holds the bytes as placed.
    SavedHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        std::filesystem::create_directories(folder_.path() + "/home/skipperhop");
        setenv("XDG_DATA_HOME", (folder_.path() + "/home").c_str(), 1);
        testing_support::SaveAtLevel(saveDir_, 3);
        std::filesystem::copy_file(saveDir_.path() + std::string(game::SaveSystem::kFileName),
                                   savePath());
        before_ = ReadText(savePath());
    }
    // Runs before the member folders are destroyed, so the variable stops pointing at them first.
    // When it was not set before, old_ is empty and the variable is removed again.
    ~SavedHome() {
        old_.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", old_.c_str(), 1);
    }
    // A copy would restore the variable a second time, possibly while the other object still
    // relies on it.
    SavedHome(const SavedHome&) = delete;
    SavedHome& operator=(const SavedHome&) = delete;

    std::string savePath() const {
        return folder_.path() + "/home/skipperhop" + std::string(game::SaveSystem::kFileName);
    }
    // Compares bytes, so any change in the save's content counts, not only a different level.
    bool unchanged() const { return ReadText(savePath()) == before_; }

  private:
    TempFolder folder_;
    TempFolder saveDir_;
    std::string old_;
    std::string before_;
};

}  // namespace

// The save is at level 3 and the option asks for 9, so a 9 in the report can only come from the
// option. No data folder is given, which leaves the default one, set by home, in play.
TEST(DesignerRun, LevelNineStartsTheLaneLevelAndKeepsTheSave) {
    SavedHome home;
    TempFolder dir;
    const auto run = RunScenario(dir, {"--headless", "--frames", "60", "--level", "9"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto levels = run.Of("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()["template"], "levels/LaneRun.json");
    EXPECT_EQ(levels.front()["level"], 9);
    EXPECT_TRUE(home.unchanged());
}

TEST(DesignerRun, LevelFilePlaysTheFixtureAloneAndLeavesTheSaveUnchanged) {
    SavedHome home;
    TempFolder dir;
    const std::string level = kFixtures + "/levels/ShortRun.json";
    const auto run = RunScenario(
        dir, {"--headless", "--level-file", level, "--input", kFixtures + "/input/WinAtOnce.json"},
        "100");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Won, then prepared again: the one file is the whole catalogue.
    const auto levels = run.Of("level");
    ASSERT_GE(levels.size(), 1u);
    // The template is reported as the path given on the command line, not as one inside the
    // content folder.
    for (const json& l : levels) EXPECT_EQ(l["template"], level);
    ASSERT_EQ(run.Of("levelFinish").size(), 1u);
    EXPECT_TRUE(run.Of("levelFinish").front()["win"].get<bool>());
    EXPECT_EQ(run.Field(0, "Level/ShortRun/Plus7", "MultiplyGate", "amount"), 7);
    // The win is saved, in memory only.
    const auto saves = run.Of("save");
    ASSERT_FALSE(saves.empty());
    // A save event without the memory flag counts as false, so one real write to disk fails the
    // test.
    for (const json& s : saves) EXPECT_TRUE(s.value("memory", false));
    EXPECT_TRUE(home.unchanged());
}

// The save starts at 7 to show which number the win builds on: the result is 3, from the level
// played, and not 8.
TEST(DesignerRun, WithADataFolderTheLevelIsSavedThere) {
    TempFolder dir;
    testing_support::SaveAtLevel(dir, 7);
    const auto run = RunScenario(dir, {"--headless", "--data-dir", dir.path(), "--level", "2",
                                       "--input", kFixtures + "/input/WinAtOnce.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Of("level").front()["level"], 2);
    // Level 2 won: the save in the folder moves on to 3.
    const std::string bytes = ReadText(dir.path() + std::string(game::SaveSystem::kFileName));
    const auto saved = game::SaveSystem::Decode(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Stops here if the bytes don't decode, since reading saved->level needs a value.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, 3);
}

// Covers a number out of range, two options that exclude each other, a missing file, and a file
// that exists but holds a catalogue instead of a level.
TEST(DesignerRun, BadLevelOptionsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--level", "0"}, "--level: '0' is not a level number"},
        {{"--level", "2", "--level-file", "levels/Level1.json"}, "choose one"},
        {{"--level-file", "levels/NoSuchLevel.json"}, "no file 'levels/NoSuchLevel.json'"},
        {{"--level-file", "levels/Catalogue1.json"}, "is not a level template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = testing_support::RunSkipperhop(args);
        // Any failing exit code will do; the message is matched as a part of the error output, so
        // text around it may vary.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}
