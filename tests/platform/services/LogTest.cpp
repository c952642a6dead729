/*
 * Checks what reaches a log sink and what reaches stderr. Capture installs a sink that stores
 * level and text in the fixture, and setting a null sink brings stderr back. Sink and quiet flag
 * belong to the whole process, so TearDown restores both.
 */
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
    }

    void Capture() {
        // Copies the text into a string, because the view need not stay valid after the call.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            lines_.emplace_back(level, std::string(message));
        });
    }

    std::vector<std::pair<LogLevel, std::string>> lines_;
};

TEST_F(LogTest, ControlCharactersArriveEscaped) {
    Capture();
    Log::Warning("object 'Pl\nay\x1b[2J' is gone");
    ASSERT_EQ(lines_.size(), 1u);
    // The newline arrives as a backslash and an n, and the escape byte as the four characters
    // \x1b; the printable "[2J" is unchanged.
    EXPECT_EQ(lines_[0].second, "object 'Pl\\nay\\x1b[2J' is gone");
}

TEST_F(LogTest, SinkReceivesLevelAndText) {
    Capture();
    Log::Info("loaded level");
    Log::Warning("slow frame");
    Log::Error("save failed");
    // Misuse has no level of its own: it arrives as a warning with its first argument in brackets.
    Log::Misuse("Scene", "object destroyed twice");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Info, "loaded level"},
        {LogLevel::Warning, "slow frame"},
        {LogLevel::Error, "save failed"},
        {LogLevel::Warning, "[Scene] object destroyed twice"},
    };
    EXPECT_EQ(lines_, expected);
}

TEST_F(LogTest, StderrFormatQuietAndRestoredSink) {
    // Installs a sink just to take it away again; lines_ staying empty shows that it is no longer
    // called.
    Capture();
    Log::SetSink(nullptr);
    ::testing::internal::CaptureStderr();
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    Log::SetQuiet(true);
    Log::Error("hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] a\n[warning] b\n[error] c\n");
    EXPECT_TRUE(lines_.empty());

    // Quiet silences stderr only; a sink still hears everything.
    Capture();
    // Quiet is still on from above.
    Log::Info("still seen");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].second, "still seen");
}

}  // namespace
}  // namespace platform
