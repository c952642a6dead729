#pragma once
// Vibration feedback. A played preset is recorded in the trace, and goes to the device's output
// where the front end has one (a phone's browser); headless and on desktops there is none.

#include <span>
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
// The preset for a motor that can only be switched on and off: milliseconds on, off, on, ...
// Never empty.
std::span<const int> HapticPattern(HapticPreset preset);

class Haptics {
  public:
    // Where a played preset goes besides the trace. The binding is the front end's and outlives
    // Reset, which clears only what the game set.
    using Output = void (*)(HapticPreset preset);
    static void SetOutput(Output output);

    static void SetEnabled(bool enabled);
    static bool enabled();
    // Does nothing while haptics are disabled.
    static void Play(HapticPreset preset);
    // Presets played since start, for tests.
    static int playedCount();
    static void Reset();
};

}  // namespace platform
