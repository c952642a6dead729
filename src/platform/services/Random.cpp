#include "platform/services/Random.h"

#include <algorithm>

namespace platform {

namespace {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t value, int shift) {
    return (value << shift) | (value >> (32 - shift));
}

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

void Random::Seed(uint64_t seed) {
    uint64_t mixer = seed;
    const uint64_t a = SplitMix64(mixer);
    const uint64_t b = SplitMix64(mixer);
    state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
    // xoshiro never leaves the all-zero state, so it must never start there.
    if (state_[0] == 0 && state_[1] == 0 && state_[2] == 0 && state_[3] == 0) state_[0] = 1;
}

uint32_t Random::NextUInt32() {
    const uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) -
                                                static_cast<int64_t>(minInclusive));
    // Drawing below the threshold would favour small offsets; redraw instead of skewing odds.
    const uint32_t threshold = (0u - span) % span;
    uint32_t bits = NextUInt32();
    while (bits < threshold) bits = NextUInt32();
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + bits % span);
}

float Random::Range(float min, float max) {
    return MapUnit(min, max, Value());
}

float Random::Value() {
    return UnitFromBits(NextUInt32());
}

void Random::InsideUnitSphere(float& x, float& y, float& z) {
    // Rejection keeps the ball uniform; about half of the cube draws are kept.
    for (;;) {
        x = Range(-1.0f, 1.0f);
        y = Range(-1.0f, 1.0f);
        z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return;
    }
}

float Random::UnitFromBits(uint32_t bits) {
    // 24 bits is all a float mantissa holds, so every step is exact and the top value is 1.
    constexpr float kTop = 16777215.0f;
    return static_cast<float>(bits >> 8) / kTop;
}

float Random::MapUnit(float min, float max, float unit) {
    if (unit <= 0.0f) return min;
    if (unit >= 1.0f) return max;
    const float value = (1.0f - unit) * min + unit * max;
    // Rounding may nudge the blend a hair past an end; the promise is the closed range.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace platform
