#include "game/ContentFolder.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using game::ChooseContentFolder;

// An installed tree, wherever it was moved, finds the content beside its program; a build tree
// falls back to the source tree's; with neither, the installed place is named for the error.
TEST(ContentFolder, InstalledBesideTheProgramElseTheBuildTree) {
    testing_support::TempFolder dir;
    const fs::path root = fs::path(dir.path()) / "moved" / "usr";
    fs::create_directories(root / "games");
    fs::create_directories(root / "share/games/skipperhop");
    const fs::path program = root / "games/skipperhop";
    const fs::path relative = "../share/games/skipperhop";

    // No project.json yet: not an installed tree.
    EXPECT_EQ(ChooseContentFolder(program, relative, "/src/content"), "/src/content");
    EXPECT_EQ(ChooseContentFolder(program, relative, ""), root / "share/games/skipperhop");

    std::ofstream(root / "share/games/skipperhop/project.json") << "{}";
    EXPECT_EQ(ChooseContentFolder(program, relative, "/src/content"),
              root / "share/games/skipperhop");
    // Without its own path the program can only try the build tree.
    EXPECT_EQ(ChooseContentFolder("", relative, "/src/content"), "/src/content");
}
