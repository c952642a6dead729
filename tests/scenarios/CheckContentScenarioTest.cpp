// skipperhop check-content on real folders: the shipped content is clean, and a level file no
// catalogue entry names is still checked, every mistake in it reported at its line with what
// was meant. A level or a catalogue entry the game is started on reports every mistake of it
// the same way, whichever way in it was started.

#include "support/RunBinary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace fs = std::filesystem;

namespace {

const std::string kContent = SKIPPERHOP_SOURCE_CONTENT_DIR;
const std::string kFixtures = SKIPPERHOP_TEST_FIXTURES;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of err, each without the program's "skipperhop: " in front.
std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines = Lines(err);
    for (std::string& line : lines) {
        if (line.rfind("skipperhop: ", 0) == 0) line.erase(0, 12);
    }
    return lines;
}

// The three mistakes of the misspelt level fixture, each after its "FILE:".
const std::vector<std::string> kMisspeltLevel = {
    "3:28: MisspeltLevel/Ground: components[0]: unknown component type 'BoxColider' (did you "
    "mean 'BoxCollider'?)",
    "4:16: MisspeltLevel/Plus3: template: no asset file 'templates/PlusGat.json' in the content "
    "folder (did you mean 'templates/PlusGate.json'?)",
    "6:59: MisspeltLevel/Times2: MultiplyGate.amuont: unknown field (did you mean 'amount'?)",
};

std::vector<std::string> At(const std::string& file, const std::vector<std::string>& mistakes) {
    std::vector<std::string> lines;
    lines.reserve(mistakes.size());
    for (const std::string& mistake : mistakes) lines.push_back(file + ":" + mistake);
    return lines;
}

}  // namespace

TEST(CheckContent, TheShippedContentHasNoMistake) {
    const auto run = RunSkipperhop({"check-content", kContent});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(": 0 errors"), std::string::npos) << run.out;
}

TEST(CheckContent, AnUnreferencedFileWithThreeMistakesHasAllThreeReported) {
    TempFolder dir;
    fs::copy(kContent, dir.path(), fs::copy_options::recursive);
    fs::copy_file(kFixtures + "/schema/MisspeltLevel.json", dir.File("levels/MisspeltLevel.json"));
    const auto run = RunSkipperhop({"check-content", dir.path()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::vector<std::string> expected =
        At(dir.File("levels/MisspeltLevel.json"), kMisspeltLevel);
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), expected.size() + 1) << run.out;
    EXPECT_NE(lines.back().find(" files: 3 errors"), std::string::npos) << lines.back();
    lines.pop_back();
    EXPECT_EQ(lines, expected) << run.out;
}

TEST(CheckContent, AFolderThatIsNotThereIsABadArgument) {
    const auto run = RunSkipperhop({"check-content", "/no/such/folder"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no folder '/no/such/folder'"), std::string::npos) << run.err;
}

// A catalogue's first level with three mistakes in it, and a catalogue entry with three: the game
// started on it in any way reports all three, as check-content does, each once.
TEST(CheckContent, EveryWayInReportsEveryMistakeOfABrokenLevelOrEntry) {
    struct Case {
        const char* what;
        const char* fixture;
        const char* placedAs;               // a file of the copied content folder it replaces
        std::vector<std::string> mistakes;  // after "FILE:"
    };
    const std::vector<Case> cases = {
        {"a level", "MisspeltLevel.json", "levels/Level1.json", kMisspeltLevel},
        {"a catalogue entry",
         "MisspeltEntry.json",
         "levels/Catalogue1.json",
         {"5:3: ScriptableLevelPrefabs.fogg: unknown field (did you mean 'fog'?)",
          "4:3: ScriptableLevelPrefabs.levelPrefab: no asset file 'levels/Levl1.json' in the "
          "content folder (did you mean 'levels/Level1.json'?)",
          "6:3: ScriptableLevelPrefabs.theme: no asset file 'themes/Meadw.json' in the content "
          "folder (did you mean 'themes/Meadow.json'?)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::copy(kContent, dir.path(), fs::copy_options::recursive);
        const std::string file = dir.File(c.placedAs);
        fs::copy_file(kFixtures + "/schema/" + c.fixture, file,
                      fs::copy_options::overwrite_existing);
        const std::vector<std::string> expected = At(file, c.mistakes);

        const auto checked = RunSkipperhop({"check-content", dir.path()});
        EXPECT_EQ(checked.exitCode, 1);
        std::vector<std::string> lines = Lines(checked.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(" files: 3 errors"), std::string::npos) << lines.back();
        lines.pop_back();
        EXPECT_EQ(lines, expected) << checked.out;

        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--content", dir.path(), "--headless", "--frames", "5"},
              {"--content", dir.path(), "--headless", "--frames", "5", "--level", "1"},
              {"verify-levels", "--content", dir.path(), "1"}}) {
            SCOPED_TRACE(args.front() + " " + args.back());
            const auto run = RunSkipperhop(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(ErrorLines(run.err), expected) << run.err;
        }
    }
}

// A level played from outside the content folder is read as the folder's own: its three
// mistakes at their places in the file as given.
TEST(CheckContent, ALevelFileFromElsewhereReportsEveryMistake) {
    TempFolder dir;
    const std::string file = dir.File("MisspeltLevel.json");
    fs::copy_file(kFixtures + "/schema/MisspeltLevel.json", file);
    const auto run = RunSkipperhop({"--headless", "--frames", "5", "--level-file", file});
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<std::string> expected = At(file, kMisspeltLevel);
    EXPECT_EQ(ErrorLines(run.err), expected) << run.err;
}
