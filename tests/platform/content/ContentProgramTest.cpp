// The real program on small content folders: the dump it writes, and the one line it prints
// for bad content.

#include "ContentTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace content_test {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string stderrText;
};

ProgramRun RunProgram(const std::string& arguments, const fs::path& scratch) {
    const fs::path errors = scratch / "stderr.txt";
    // Runs through the shell, which splits the arguments into separate options and sends stderr to
    // a file. The data folder lies inside scratch, so it goes away with it in TearDown.
    const std::string command = std::string(SKIPPERHOP_BINARY) + " --data-dir " +
                                (scratch / "data").string() + " " + arguments + " 2> " +
                                errors.string();
    const int status = std::system(command.c_str());
    ProgramRun run;
    // Anything but a normal exit becomes -1, so it cannot pass for success.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    run.stderrText = text.str();
    return run;
}

class ContentProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ =
            fs::temp_directory_path() / ("skipperhop_content_program_" + std::to_string(getpid()));
        // The folder must exist before a run, since the shell opens stderr.txt inside it before
        // starting the program.
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }
    fs::path scratch_;
};

TEST_F(ContentProgram, DumpsTheWorldAtTheAskedFrame) {
    const fs::path dump = scratch_ / "dump.json";
    const ProgramRun run =
        RunProgram("--content " + FixtureDir("program") + " --headless --frames 3 --dump " +
                       dump.string() + " --dump-at 2",
                   scratch_);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::ifstream in(dump);
    // Parsing without exceptions turns a missing or broken dump into a discarded value, which the
    // next line reports as an ordinary failure.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    ASSERT_EQ(doc["dumps"].size(), 1u);
    const nlohmann::json& frame = doc["dumps"][0];
    EXPECT_EQ(frame["frame"], 2);
    const nlohmann::json* main = nullptr;
    for (const auto& scene : frame["scenes"])
        if (scene["name"] == "Main") main = &scene;
    ASSERT_TRUE(main);
    std::vector<std::string> paths;
    for (const auto& o : (*main)["objects"]) paths.push_back(o["path"]);
    // Depth first, each parent before its children, with the inactive Hidden included. The entries
    // picked by index below depend on this order.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Crates", "Crates/Crate", "Crates/Crate/Lid", "Hidden"}));
    const nlohmann::json& lid = (*main)["objects"][2];
    EXPECT_EQ(lid["layer"], 0);
    EXPECT_EQ(lid["local"]["position"], nlohmann::json({0, 1, 0}));
    // Differs from the local position by what the ancestors add, here 2 along x and 5 along z.
    EXPECT_EQ(lid["world"]["position"], nlohmann::json({2, 1, 5}));
    EXPECT_TRUE(lid["activeInHierarchy"]);
    const nlohmann::json& hidden = (*main)["objects"][3];
    EXPECT_FALSE(hidden["activeSelf"]);
    EXPECT_EQ(hidden["tag"], "Player");
    // Crates has layer 8 while the lid two levels below it has 0, so a layer is not passed down to
    // descendants.
    EXPECT_EQ((*main)["objects"][0]["layer"], 8);
}

TEST_F(ContentProgram, BadContentExitsWithOneLineNamingFileObjectAndField) {
    const ProgramRun run =
        RunProgram("--content " + FixtureDir("program_bad") + " --headless --frames 3", scratch_);
    EXPECT_NE(run.exitCode, 0);
    // One newline means one finished line and no further lines on stderr, such as a second error.
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    for (const char* part : {"scenes/Main.json", "Crates/Crate", "transform.position"}) {
        EXPECT_NE(run.stderrText.find(part), std::string::npos) << part << " in " << run.stderrText;
    }
}

}  // namespace
}  // namespace content_test
