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
    EXPECT_EQ(version.out, "skipperhop " SKIPPERHOP_TEST_VERSION "\n");
    // The default content folder given is the one a run really uses: this build tree's source.
    const auto help = RunSkipperhop({"--help"});
    EXPECT_NE(help.out.find(SKIPPERHOP_SOURCE_CONTENT_DIR), std::string::npos) << help.out;
    const std::pair<std::vector<std::string>, std::string> subcommands[] = {
        {{"verify-levels", "--help"}, "--seeds N"},
        {{"verify-levels", "3", "-h"}, "--report DIR"},
        {{"describe-types", "--help"}, "--json"},
    };
    for (const auto& [args, option] : subcommands) {
        const auto r = RunSkipperhop(args);
        EXPECT_EQ(r.exitCode, 0) << args[0];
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
    const auto ok =
        RunSkipperhop({"--headless", "--input", dir.File("in.json"), "--data-dir", dir.path()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    const auto bad =
        RunSkipperhop({"--headless", "--input", dir.File("bad.json"), "--data-dir", dir.path()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "skipperhop: " + dir.File("bad.json") +
                           ": events[0].frame: must be a frame number >= 1\n");
}
