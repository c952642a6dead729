/*
 * Checks how the data folder is chosen, created and used to build file paths. A table drives
 * ResolveDataFolder through its order of choice: the option, then the xdg value, then home. The
 * fixture then works on a real temporary folder, where EnsureCreated makes folders and Path turns
 * plain names into paths below the base. Rejected names are counted through a log sink, which the
 * fixture takes down again after each test.
 */
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

TEST(DataFolderTest, ResolutionOrder) {
    struct Case {
        const char* name;
        // No value means the option was not given and the next choice is tried. An empty string
        // was given, and it is an error even when xdg and home are usable.
        std::optional<std::string> option;
        // Null stands for a variable that is not set. Both null and "" fall through to home.
        const char* xdg;
        const char* home;
        std::string expectPath;  // empty: expect an error
    };
    // An option is taken as it stands, even a relative one, while the other two must be absolute
    // and get a subfolder added: "/xdg" gives "/xdg/skipperhop", but "xdg" is passed over in
    // favour of home.
    const std::vector<Case> cases = {
        {"option wins", "/srv/save", "/xdg", "/home/u", "/srv/save"},
        {"relative option kept", "saves", nullptr, nullptr, "saves"},
        {"empty option", "", "/xdg", "/home/u", ""},
        {"xdg", std::nullopt, "/xdg", "/home/u", "/xdg/skipperhop"},
        {"xdg empty", std::nullopt, "", "/home/u", "/home/u/.local/share/skipperhop"},
        {"xdg relative", std::nullopt, "xdg", "/home/u", "/home/u/.local/share/skipperhop"},
        {"home only", std::nullopt, nullptr, "/home/u", "/home/u/.local/share/skipperhop"},
        {"home relative", std::nullopt, nullptr, "u", ""},
        {"home empty", std::nullopt, nullptr, "", ""},
        {"nothing", std::nullopt, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        const Result<std::filesystem::path> result = ResolveDataFolder(c.option, c.xdg, c.home);
        if (c.expectPath.empty()) {
            ASSERT_FALSE(result) << c.name;
            // The message has to name the input the user can correct: the option if there was one,
            // otherwise HOME.
            EXPECT_NE(result.error().find(c.option ? "--data-dir" : "HOME"), std::string::npos)
                << c.name << ": " << result.error();
        } else {
            ASSERT_TRUE(result) << c.name << ": " << result.error();
            EXPECT_EQ(*result, std::filesystem::path(c.expectPath)) << c.name;
        }
    }
}

class DataFolderFiles : public ::testing::Test {
  protected:
    // Clears the base folder without making it, so the EnsureCreated test starts with no parent
    // folder in place.
    void SetUp() override {
        base_ = std::filesystem::temp_directory_path() /
                ("skipperhop-datafolder-" + std::to_string(getpid()));
        std::filesystem::remove_all(base_);
    }
    void TearDown() override {
        std::filesystem::remove_all(base_);
        // The sink set in a test refers to that test's local vector, so it must not stay installed
        // after the test.
        Log::SetSink(nullptr);
    }

    std::filesystem::path base_;
};

TEST_F(DataFolderFiles, EnsureCreatedMakesNestedFoldersAndRejectsFiles) {
    const DataFolder folder(base_ / "a" / "b");
    EXPECT_TRUE(folder.EnsureCreated());
    EXPECT_TRUE(std::filesystem::is_directory(base_ / "a" / "b"));
    EXPECT_TRUE(folder.EnsureCreated());  // already there is fine

    // Relies on the base folder made by EnsureCreated above, as a stream creates a file but not
    // its folder.
    std::ofstream(base_ / "file") << "x";
    const Status onFile = DataFolder(base_ / "file").EnsureCreated();
    ASSERT_FALSE(onFile);
    EXPECT_NE(onFile.error().find("'" + (base_ / "file").string() + "'"), std::string::npos)
        << onFile.error();
    EXPECT_FALSE(DataFolder("").EnsureCreated());
}

TEST_F(DataFolderFiles, PathAcceptsOnlyPlainNames) {
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    const DataFolder folder(base_);
    EXPECT_EQ(folder.Path("save.json"), base_ / "save.json");
    for (const char* bad : {"", ".", "..", "../escape", "/etc/passwd", "sub/file"}) {
        EXPECT_TRUE(folder.Path(bad).empty()) << bad;
    }
    // One warning for each of the six bad names, and none for "save.json".
    EXPECT_EQ(warnings.size(), 6u);
}

}  // namespace
}  // namespace platform
