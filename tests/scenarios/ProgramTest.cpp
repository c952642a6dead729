/*
 * Runs the game's binary as a separate process and judges it from outside, by exit code, exact
 * stdout or stderr text, and the files it leaves behind. The tests cover a headless run, help and
 * version output, both ways of passing an option's value, rejected options and input timelines, a
 * trace that cannot be written, and a data folder locked by another process. Tests that need files
 * make their own temporary folder and pass it as the data directory, so no state passes from one
 * test to the next.
 */
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

using testing_support::RunSkipperhop;
using testing_support::TempFolder;

TEST(Program, HeadlessRunExitsCleanlyAndTraces) {
    TempFolder dir;
    const auto r = RunSkipperhop({"--headless", "--frames", "30", "--data-dir", dir.path(),
                                  "--trace", dir.File("trace.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string trace = testing_support::ReadText(dir.File("trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    // Takes the last line of the trace. The search starts at size - 2 to step over the closing
    // newline: for "a\nb\n" (size 4) it starts at index 2, finds the newline at 1 and parses from
    // 2. With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole text is
    // parsed.
    const auto last = nlohmann::json::parse(trace.substr(trace.rfind('\n', trace.size() - 2) + 1));
    EXPECT_EQ(last["kind"], "end");
    EXPECT_EQ(last["frame"], 30);
}

TEST(Program, HelpListsTheOptions) {
    const auto r = RunSkipperhop({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--headless", "--frames", "--input", "--seed", "--data-dir", "--trace"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST(Program, VersionAndEachSubcommandsHelp) {
    const auto version = RunSkipperhop({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version macro has to expand to a string literal, since it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(version.out, "skipperhop " SKIPPERHOP_TEST_VERSION "\n");
    // The default content folder given is the one a run really uses: this build tree's source.
    const auto help = RunSkipperhop({"--help"});
    EXPECT_NE(help.out.find(SKIPPERHOP_SOURCE_CONTENT_DIR), std::string::npos) << help.out;
    // Each row pairs a command line with an option its help must mention. The second row puts an
    // argument before -h, so help has to win there too.
    const std::pair<std::vector<std::string>, std::string> subcommands[] = {
        {{"verify-levels", "--help"}, "--seeds N"},
        {{"verify-levels", "3", "-h"}, "--report DIR"},
        {{"describe-types", "--help"}, "--json"},
    };
    for (const auto& [args, option] : subcommands) {
        const auto r = RunSkipperhop(args);
        EXPECT_EQ(r.exitCode, 0) << args[0];
        // With a start position of 0, rfind can match only at the beginning, so this checks that
        // the output starts with the usage line.
        EXPECT_EQ(r.out.rfind("usage: skipperhop " + args[0], 0), 0u) << r.out;
        EXPECT_NE(r.out.find(option), std::string::npos) << r.out;
    }
}

TEST(Program, OptionsTakeTheirValueAfterAnEqualsSignToo) {
    TempFolder dir;
    const auto r = RunSkipperhop({"--headless", "--frames=5", "--data-dir=" + dir.path(),
                                  "--trace=" + dir.File("trace.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(testing_support::ReadText(dir.File("trace.jsonl")).find("\"frames\":5"),
              std::string::npos);
}

TEST(Program, BadOptionsPrintOneLineAndExit2) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"--bogus"}, "skipperhop: unknown option '--bogus' (see --help)\n"},
        {{"--frames", "ten"},
         "skipperhop: --frames: 'ten' is not a frame count (an integer >= 0)\n"},
        {{"--frames", "-3"}, "skipperhop: --frames: '-3' is not a frame count (an integer >= 0)\n"},
        {{"--seed"}, "skipperhop: --seed needs a value\n"},
        {{"--seed="}, "skipperhop: --seed needs a value\n"},
        {{"--frames=ten"}, "skipperhop: --frames: 'ten' is not a frame count (an integer >= 0)\n"},
        {{"verify-levels", "--seeds=0"},
         "skipperhop: --seeds: '0' is not a count (an integer >= 1)\n"},
    };
    for (const Case& c : cases) {
        const auto r = RunSkipperhop(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        // The whole of stderr is compared, so an extra line fails the case as surely as a wrong
        // one.
        EXPECT_EQ(r.err, c.line);
    }
}

TEST(Program, ScriptedInputEndsTheRunAndBadTimelinesFail) {
    TempFolder dir;
    {
        // The unnamed stream is destroyed at the end of its statement, which flushes and closes
        // the file before the binary reads it.
        std::ofstream(dir.File("in.json"))
            << R"({"end": 12, "events": [{"frame": 3, "tap": [10, 10]}]})";
        std::ofstream(dir.File("bad.json")) << R"({"events": [{"frame": 0, "tap": [10, 10]}]})";
    }
    // No --frames is given, so the timeline's own end has to stop the run.
    const auto ok =
        RunSkipperhop({"--headless", "--input", dir.File("in.json"), "--data-dir", dir.path()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    const auto bad =
        RunSkipperhop({"--headless", "--input", dir.File("bad.json"), "--data-dir", dir.path()});
    // A bad timeline exits with 1, while a bad option exits with 2.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "skipperhop: " + dir.File("bad.json") +
                           ": events[0].frame: must be a frame number >= 1\n");
}

// A trace on a full device fails its first write: the game says so in one line, stops tracing
// and plays to the end. The watchdog catches the hang this once was.
TEST(Program, ATraceThatCannotBeWrittenEndsInOneLineAndTheGamePlaysOn) {
    TempFolder dir;
    const auto r = RunSkipperhop(
        {"--headless", "--frames", "120", "--data-dir", dir.path(), "--trace", "/dev/full"},
        testing_support::RunLimits{120, 0});
    ASSERT_FALSE(r.killed) << "the game hung on its trace";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // On Linux every write to /dev/full fails with ENOSPC. The reason is taken from strerror, so
    // the expected text follows the C library's wording.
    EXPECT_EQ(r.err, "[error] trace file '/dev/full' stopped taking lines (" +
                         std::string(std::strerror(ENOSPC)) + "); tracing is now off\n");
}

// While another game holds the data folder, a second one says so once, plays, and writes
// nothing there; once the folder is free again the next game saves as usual.
TEST(Program, ASecondGameOnALockedDataFolderPlaysWithoutSaving) {
    TempFolder dir;
    const std::string lockPath = dir.File(".lock");
    // An flock lock belongs to the open file, and a child that inherited the descriptor would
    // share it. O_CLOEXEC closes it in the launched game, leaving the test as the only holder.
    const int held = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const std::vector<std::string> args{"--headless", "--frames", "60", "--data-dir", dir.path()};

    const auto second = RunSkipperhop(args, testing_support::RunLimits{120, 0});
    ASSERT_FALSE(second.killed);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "[warning] another game is running on the data folder '" + dir.path() +
                              "'; this one plays on without saving progress, settings or "
                              "reports\n");
    // The lock file is the test's own, made by the open above, so any other entry came from the
    // game.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), ".lock") << "the second game wrote " << entry.path();

    // Closing the only descriptor releases the lock, so this must come before the next run.
    close(held);
    const auto next = RunSkipperhop(args, testing_support::RunLimits{120, 0});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.err, "");
    EXPECT_TRUE(std::filesystem::exists(dir.File("SkipperHop.save")));
}
