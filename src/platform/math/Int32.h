#pragma once
// The game's 32-bit integer arithmetic. Counters that content and saves can push to the edge
// of their range wrap like two's complement integers (defined here, unlike a plain int
// overflow); the player's coins and failure streak stop at the top of their range instead.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

constexpr int32_t WrapInt32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return WrapInt32(int64_t{a} + b);
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return WrapInt32(int64_t{a} - b);
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return WrapInt32(int64_t{a} * b);
}

// a + b held within [0, INT32_MAX]: a count that never turns negative and never wraps. A
// negative a (which only a damaged or hand-made save holds) counts from 0.
constexpr int32_t SaturatingCount(int32_t a, int64_t b) {
    const int64_t sum = std::max<int64_t>(a, 0) + std::clamp<int64_t>(b, INT32_MIN, INT32_MAX);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace platform
