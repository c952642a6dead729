/*
 * Exercises the trace as a stream of JSON objects, one per line, read back from memory or from a
 * file. SetClock supplies the frame and time that later Write calls stamp on their lines, until it
 * is called again. Two tests redirect the process-wide log sink to lambdas that hold references to
 * locals, so they must reset it with nullptr before those locals go away.
 */
#include "platform/services/Log.h"
#include "platform/services/Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

TEST(TraceTest, LinesCarryStampThenFields) {
    Trace trace;
    trace.CaptureToMemory();
    trace.SetClock(3, 0.05);
    trace.Write("spawn", {{"name", "Coin"}, {"x", 1.5}});
    trace.SetClock(4, 0.0625);
    trace.Write("tick");
    // A payload that is not an object has no keys to merge, so it is stored under "value".
    trace.Write("odd", 42);

    const std::vector<std::string>& lines = trace.captured();
    ASSERT_EQ(lines.size(), 3u);
    // The raw text is checked because the parsed object sorts its keys and would hide the order.
    // Passing 0 to rfind makes it a starts-with test.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;

    const nlohmann::json spawn = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(spawn["frame"], 3);
    EXPECT_EQ(spawn["time"], 0.05);
    EXPECT_EQ(spawn["kind"], "spawn");
    EXPECT_EQ(spawn["name"], "Coin");
    EXPECT_EQ(spawn["x"], 1.5);

    const nlohmann::json tick = nlohmann::json::parse(lines[1]);
    // Comparing the whole object also proves that a write without fields adds no extra keys.
    EXPECT_EQ(tick, (nlohmann::json{{"frame", 4}, {"time", 0.0625}, {"kind", "tick"}}));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["value"], 42);
}

TEST(TraceTest, HostileFieldsStillGiveValidJson) {
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    Trace trace;
    trace.CaptureToMemory();
    trace.SetClock(1, 2.0);
    // The caller's frame and kind collide with the stamp, which must win. The byte 0xff is not
    // valid in UTF-8, and the JSON library's default dump throws on it.
    trace.Write("k\"ind\n", {{"frame", 99}, {"kind", "fake"}, {"text", "bad \xff utf8"}});
    trace.Write("again", {{"time", -1}});
    Log::SetSink(nullptr);

    ASSERT_EQ(trace.captured().size(), 2u);
    const nlohmann::json line = nlohmann::json::parse(trace.captured()[0]);
    EXPECT_EQ(line["frame"], 1);
    EXPECT_EQ(line["kind"], "k\"ind\n");
    EXPECT_TRUE(line.contains("text"));
    EXPECT_EQ(nlohmann::json::parse(trace.captured()[1])["time"], 2.0);
    EXPECT_EQ(warnings.size(), 1u);  // one warning, not one per line
}

TEST(TraceTest, DisabledTraceSkipsWorkAndKeepsCapture) {
    Trace trace;
    int built = 0;
    // The counter rises only when the builder runs, so it shows directly whether WriteLazy skipped
    // the work.
    auto fields = [&] {
        ++built;
        return nlohmann::json{{"n", built}};
    };
    EXPECT_FALSE(trace.enabled());
    trace.WriteLazy("skipped", fields);
    EXPECT_EQ(built, 0);

    trace.CaptureToMemory();
    trace.WriteLazy("kept", fields);
    EXPECT_EQ(built, 1);
    trace.Close();
    EXPECT_FALSE(trace.enabled());
    trace.WriteLazy("skipped", fields);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(trace.captured().size(), 1u);
}

TEST(TraceTest, FileLinesAreOnDiskBeforeClose) {
    // The process id keeps test processes running at the same time out of each other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("skipperhop-trace-" + std::to_string(getpid()));
    Trace trace;
    const Status opened = trace.Open(path);
    ASSERT_TRUE(opened) << opened.error();
    trace.SetClock(7, 1.25);
    trace.Write("a", {{"v", 1}});
    trace.Write("b");

    // This reader has its own handle while the trace is still open, so lines held in the trace's
    // buffer would be missing from the count.
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "a");
    EXPECT_EQ(lines[1]["frame"], 7);
    trace.Close();
    std::filesystem::remove(path);

    const Status refused = trace.Open("/nonexistent-folder/trace.jsonl");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("/nonexistent-folder/trace.jsonl"), std::string::npos)
        << refused.error();
    EXPECT_FALSE(trace.enabled());
}

// The game routes log lines into the trace; the line saying the trace failed must not wait on
// the trace's own lock, and must be the only one.
TEST(TraceTest, AFailedWriteLogsOneLineThroughASinkThatTracesIt) {
    Trace trace;
    // /dev/full opens normally and fails on writing, so the error first appears after a successful
    // Open.
    ASSERT_TRUE(trace.Open("/dev/full"));
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view message) {
        lines.emplace_back(message);
        // This nested write must find the trace already off; otherwise it would fail too and log a
        // second line.
        trace.Write("log", {{"message", message}});
    });
    trace.Write("a");
    trace.Write("b");
    Log::SetSink(nullptr);
    EXPECT_FALSE(trace.enabled());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'/dev/full' stopped taking lines"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace platform
