#pragma once
// Reading back the sound a run wrote with --audio-out (32-bit float stereo WAV, 44.1 kHz),
// frame by frame at the headless 60 frames a second.

#include <string>
#include <vector>

namespace testing_support {

// The left channel of the recording.
std::vector<float> LeftChannel(const std::string& file);

// The root mean square of the samples of frame f (numbered from 1; 735 samples a frame).
float FrameLoudness(const std::vector<float>& samples, int f);

}  // namespace testing_support
