#pragma once
// Sounds for "builtin/<Name>" clips, made at start instead of read from a file: short,
// soft-edged tones whose shape follows the name (coins chime, hits thud, wins arpeggiate).

#include <string_view>
#include <vector>

namespace platform {

// Mono samples in -1 .. 1 at sampleRate.
std::vector<float> GenerateTone(std::string_view name, int sampleRate);

}  // namespace platform
