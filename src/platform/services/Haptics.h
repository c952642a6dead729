#pragma once
// Vibration feedback. Headless (and on desktops) a played preset is recorded in the trace.

#include <string_view>

namespace platform {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

std::string_view HapticPresetName(HapticPreset preset);

class Haptics {
  public:
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Does nothing while haptics are disabled.
    static void Play(HapticPreset preset);
    // Presets played since start, for tests.
    static int playedCount();
    static void Reset();
};

}  // namespace platform
