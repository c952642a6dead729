/*
 * Turns a recorded sound file into one channel of samples and measures how loud a single frame of
 * it is.
 */
#include "support/RecordedSound.h"

#include "support/RunBinary.h"

#include <cmath>
#include <cstring>

namespace testing_support {

std::vector<float> LeftChannel(const std::string& file) {
    const std::string bytes = ReadText(file);
    std::vector<float> left;
    // The samples start at byte 44; each step takes the left half of an eight-byte pair.
    for (size_t at = 44; at + 8 <= bytes.size(); at += 8) {
        float v = 0;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        left.push_back(v);
    }
    return left;
}

float FrameLoudness(const std::vector<float>& samples, int f) {
    constexpr size_t kPerFrame = 44100 / 60;
    double sum = 0;
    // Frame 2 starts at sample 735.
    const size_t from = static_cast<size_t>(f - 1) * kPerFrame;
    for (size_t i = from; i < from + kPerFrame && i < samples.size(); ++i)
        sum += double{samples[i]} * samples[i];
    return static_cast<float>(std::sqrt(sum / kPerFrame));
}

}  // namespace testing_support
