/*
 * Counts and traces vibration requests behind one process-wide switch; a preset played while the
 * switch is off is neither counted nor traced.
 */
#include "platform/services/Haptics.h"

#include "platform/services/Statics.h"
#include "platform/services/Trace.h"

#include <array>

namespace platform {

namespace {
bool g_enabled = true;
int g_played = 0;
StaticReset g_reset{[] { Haptics::Reset(); }};

// Indexed by the enum's value, so the order must match HapticPreset: Warning is 2 and takes the
// third name. A preset added to the enum needs its name at the same place here, as the lookup has
// no range check.
constexpr std::array<std::string_view, 9> kNames = {"Selection",   "Success",     "Warning",
                                                    "Failure",     "LightImpact", "MediumImpact",
                                                    "HeavyImpact", "RigidImpact", "SoftImpact"};
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    return kNames[static_cast<size_t>(preset)];
}

void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
    Trace::Global().WriteLazy("haptics", [&] { return nlohmann::json{{"enabled", enabled}}; });
}

bool Haptics::enabled() {
    return g_enabled;
}

void Haptics::Play(HapticPreset preset) {
    if (!g_enabled) return;
    ++g_played;
    Trace::Global().WriteLazy("haptic", [&] {
        return nlohmann::json{{"preset", HapticPresetName(preset)}};
    });
}

int Haptics::playedCount() {
    return g_played;
}

void Haptics::Reset() {
    g_enabled = true;
    g_played = 0;
}

}  // namespace platform
