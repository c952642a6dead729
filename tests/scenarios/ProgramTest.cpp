/*
 * Starts the real skipperhop program and checks its command line from the outside: exit codes,
 * both output streams and the trace file. Each test hands arguments to RunSkipperhop and compares
 * what comes back, with a TempFolder holding the files where a run needs them. The codes told
 * apart are 0 for a finished run or the help, 1 for a bad input file and 2 for bad options.
 */
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using testing_support::RunSkipperhop;
using testing_support::TempFolder;

TEST(Program, HeadlessRunExitsCleanlyAndTraces) {
    TempFolder dir;
    const auto r = RunSkipperhop({"--headless", "--frames", "30", "--data-dir", dir.path(),
                                  "--trace", dir.File("trace.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string trace = testing_support::ReadText(dir.File("trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    // The search starts one before the last character to skip the closing newline: with 100
    // characters it starts at index 98 and finds the newline ahead of the last line. If there is
    // only one line, rfind gives npos and npos + 1 wraps to 0, so the whole text is parsed.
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
    };
    for (const Case& c : cases) {
        const auto r = RunSkipperhop(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        // The whole text is compared, so a second line on standard error fails the case too.
        EXPECT_EQ(r.err, c.line);
    }
}

TEST(Program, ScriptedInputEndsTheRunAndBadTimelinesFail) {
    TempFolder dir;
    {
        std::ofstream(dir.File("in.json"))
            << R"({"end": 12, "events": [{"frame": 3, "tap": [10, 10]}]})";
        std::ofstream(dir.File("bad.json")) << R"({"events": [{"frame": 0, "tap": [10, 10]}]})";
    }
    // No --frames is given, so the timeline has to end the run.
    const auto ok =
        RunSkipperhop({"--headless", "--input", dir.File("in.json"), "--data-dir", dir.path()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    const auto bad =
        RunSkipperhop({"--headless", "--input", dir.File("bad.json"), "--data-dir", dir.path()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "skipperhop: " + dir.File("bad.json") +
                           ": events[0].frame: must be a frame number >= 1\n");
}
