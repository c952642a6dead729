/*
 * Keeps the on/off switch and play count for vibration feedback, and passes each played preset to
 * the trace and then to the output, if one is set. Names and patterns come from two tables indexed
 * by the preset's enum value.
 */
#include "platform/services/Haptics.h"

#include "platform/services/Statics.h"
#include "platform/services/Trace.h"

#include <array>

namespace platform {

namespace {
bool g_enabled = true;
int g_played = 0;
Haptics::Output g_output = nullptr;
StaticReset g_reset{[] { Haptics::Reset(); }};

// The order must match HapticPreset, here and in kPatterns: a new preset needs its entry at the
// same position in both.
constexpr std::array<std::string_view, 9> kNames = {"Selection",   "Success",     "Warning",
                                                    "Failure",     "LightImpact", "MediumImpact",
                                                    "HeavyImpact", "RigidImpact", "SoftImpact"};
// Short for a tick, longer for a thud, a double beat for success and more for bad news: what a
// phone's motor can tell apart without strength control.
constexpr int kSelection[] = {8};
// Vibrates for 15 ms, rests for 60, then vibrates for 25.
constexpr int kSuccess[] = {15, 60, 25};
constexpr int kWarning[] = {25, 80, 25};
constexpr int kFailure[] = {40, 60, 40, 60, 40};
constexpr int kLight[] = {10};
constexpr int kMedium[] = {20};
constexpr int kHeavy[] = {35};
constexpr int kRigid[] = {25};
constexpr int kSoft[] = {12};
// The spans point at arrays that last for the whole run, so callers may keep what HapticPattern
// returns.
constexpr std::array<std::span<const int>, 9> kPatterns = {
    kSelection, kSuccess, kWarning, kFailure, kLight, kMedium, kHeavy, kRigid, kSoft};
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    return kNames[static_cast<size_t>(preset)];
}

std::span<const int> HapticPattern(HapticPreset preset) {
    return kPatterns[static_cast<size_t>(preset)];
}

void Haptics::SetOutput(Output output) {
    g_output = output;
}

void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
    Trace::Global().WriteLazy("haptics", [&] { return nlohmann::json{{"enabled", enabled}}; });
}

bool Haptics::enabled() {
    return g_enabled;
}

void Haptics::Play(HapticPreset preset) {
    // Returns before the count and the trace, so a preset played while disabled leaves no mark.
    if (!g_enabled) return;
    ++g_played;
    Trace::Global().WriteLazy("haptic", [&] {
        return nlohmann::json{{"preset", HapticPresetName(preset)}};
    });
    if (g_output) g_output(preset);
}

int Haptics::playedCount() {
    return g_played;
}

void Haptics::Reset() {
    g_enabled = true;
    g_played = 0;
}

}  // namespace platform
