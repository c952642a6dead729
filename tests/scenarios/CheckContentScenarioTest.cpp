// skipperhop check-content on real folders: the shipped content is clean, and a level file no
// catalogue entry names is still checked, every mistake in it reported at its line with what
// was meant.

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
    const std::string file = dir.File("levels/MisspeltLevel.json");
    const std::vector<std::string> expected = {
        file +
            ":3:28: MisspeltLevel/Ground: components[0]: unknown component type 'BoxColider' "
            "(did you mean 'BoxCollider'?)",
        file +
            ":4:16: MisspeltLevel/Plus3: template: no asset file 'templates/PlusGat.json' in "
            "the content folder (did you mean 'templates/PlusGate.json'?)",
        file +
            ":6:59: MisspeltLevel/Times2: MultiplyGate.amuont: unknown field (did you mean "
            "'amount'?)",
    };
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
