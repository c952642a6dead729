/*
 * Drives the analytics, haptics and wake lock services and observes them through what they emit:
 * lines in a file, log warnings, trace records and calls to an output function. The services keep
 * process-wide state, so most tests call Statics::ResetAll before and after their work, and bound
 * outputs and sinks are taken off by hand. Trace lines are copied out before the trace is closed
 * and only then parsed or counted.
 */
#include "platform/services/Analytics.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/Statics.h"
#include "platform/services/Trace.h"
#include "platform/services/WakeLock.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

using namespace platform;

TEST(Analytics, ReportsAppendJsonLinesToTheDataFolder) {
    testing_support::TempFolder dir;
    // The test never creates "nested", so finding the file there also shows that reporting makes
    // the missing folder.
    DataFolder::SetPersistent(std::filesystem::path(dir.path()) / "nested");
    Analytics::ReportGameStarted("3");
    Analytics::ReportGameFinished(false, 0, "0");
    const std::string text = testing_support::ReadText(dir.path() + "/nested/analytics.jsonl");
    const auto newline = text.find('\n');
    ASSERT_NE(newline, std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(text.substr(0, newline)),
              (nlohmann::json{{"event", "game_started"}, {"level", "3"}}));
    // The rest of the text must be a single JSON value: the trailing newline is whitespace to the
    // parser, while a third report would make it throw.
    EXPECT_EQ(nlohmann::json::parse(text.substr(newline + 1)),
              (nlohmann::json{
                  {"event", "game_finished"}, {"win", false}, {"score", 0.0}, {"level", "0"}}));
}

// /dev/full takes the place of a full disk: every append fails, and the run is told once.
TEST(Analytics, AFullDiskWarnsOncePerRun) {
    testing_support::TempFolder dir;
    DataFolder::SetPersistent(dir.path());
    std::filesystem::create_symlink("/dev/full",
                                    std::filesystem::path(dir.path()) / "analytics.jsonl");
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // Clears any warning already given in this process, which would otherwise hide the one
    // expected here. The sink set above stays in place through the reset.
    Statics::ResetAll();
    for (int i = 0; i < 3; ++i) Analytics::ReportGameStarted(std::to_string(i));
    // The sink holds a reference to the local vector, so it is removed before an ASSERT can leave
    // the function.
    Log::SetSink(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("analytics.jsonl"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::strerror(ENOSPC)), std::string::npos) << warnings[0];
    Statics::ResetAll();
}

namespace {
std::vector<HapticPreset> g_felt;
void Feel(HapticPreset preset) {
    g_felt.push_back(preset);
}
}  // namespace

// The device's output hears what the trace records, nothing while disabled, and stays bound
// across a reset of the game's state.
TEST(Haptics, PresetsPlayOnlyWhileEnabled) {
    Statics::ResetAll();
    g_felt.clear();
    Haptics::SetOutput(&Feel);
    Trace::Global().CaptureToMemory();
    Haptics::Play(HapticPreset::Success);
    Haptics::SetEnabled(false);
    Haptics::Play(HapticPreset::RigidImpact);
    EXPECT_EQ(Haptics::playedCount(), 1);
    // Two lines are expected, the Success preset and the switch to disabled; the RigidImpact
    // played after that adds neither a line nor a call to Feel.
    const auto lines = Trace::Global().captured();
    Trace::Global().Close();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["preset"], "Success");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["enabled"], false);
    Statics::ResetAll();
    // This preset is heard because the reset turns haptics on again and keeps Feel bound. The same
    // preset two lines below is not, since the output is gone by then.
    Haptics::Play(HapticPreset::SoftImpact);
    Haptics::SetOutput(nullptr);
    Haptics::Play(HapticPreset::SoftImpact);
    EXPECT_EQ(g_felt, (std::vector<HapticPreset>{HapticPreset::Success, HapticPreset::SoftImpact}));
    Statics::ResetAll();
}

// An on/off motor can play every preset: some time on, never a gap at either end.
TEST(Haptics, EveryPresetHasAPatternThatStartsAndEndsOn) {
    // Covers the values from 0 to SoftImpact; a preset numbered above that is checked only if this
    // bound moves with it.
    for (int i = 0; i <= static_cast<int>(HapticPreset::SoftImpact); ++i) {
        const auto preset = static_cast<HapticPreset>(i);
        const std::span<const int> pattern = HapticPattern(preset);
        // Entries alternate on and off times in milliseconds, so lengths 1 and 3 end on while 2
        // would end off. An empty pattern fails here too, before the first entries are read below.
        ASSERT_EQ(pattern.size() % 2, 1u) << HapticPresetName(preset);
        for (const int ms : pattern) EXPECT_GT(ms, 0) << HapticPresetName(preset);
    }
    EXPECT_LT(HapticPattern(HapticPreset::SoftImpact)[0],
              HapticPattern(HapticPreset::RigidImpact)[0])
        << "a soft impact is felt as lighter than a rigid one";
}

namespace {
std::vector<bool> g_lit;
void Light(bool held) {
    g_lit.push_back(held);
}
}  // namespace

// The front end hears each change once, and a reset (a new game in the same process) lets a
// held screen go rather than leaving it lit.
TEST(WakeLock, ChangesReachTheOutputOnceAndAResetLetsGo) {
    Statics::ResetAll();
    g_lit.clear();
    WakeLock::SetOutput(&Light);
    Trace::Global().CaptureToMemory();
    // Of the five calls the first, third and fifth change the state, giving true, false, true and
    // three trace lines.
    for (const bool held : {true, true, false, false, true}) WakeLock::Hold(held);
    const auto lines = Trace::Global().captured();
    Trace::Global().Close();
    // The reset comes after the trace is closed but while Light is still bound, so the release it
    // causes is the fourth entry in g_lit and not a fourth trace line.
    Statics::ResetAll();
    EXPECT_FALSE(WakeLock::held());
    WakeLock::SetOutput(nullptr);
    EXPECT_EQ(g_lit, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(lines.size(), 3u);
}
