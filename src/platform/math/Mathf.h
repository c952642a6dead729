#pragma once
// Scalar helpers used by the vector, rotation and colour types and by gameplay code.
// Angles are degrees; conventions (Sign(0) == 1, clamped Lerp) match what designers expect.

#include <climits>
#include <cmath>

namespace platform::Mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Tolerance for treating a unit-scale quantity as zero.
inline constexpr float kEpsilon = 1e-6f;

inline float Abs(float v) {
    return std::fabs(v);
}
// |INT_MIN| does not fit in an int; saturate rather than overflow.
inline constexpr int Abs(int v) {
    return v == INT_MIN ? INT_MAX : (v < 0 ? -v : v);
}
inline constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
inline constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
inline constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
inline constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
// The transcendental functions the simulation uses. They are our own rather than the C
// library's so every build (glibc, musl, any compiler that keeps IEEE arithmetic) gets the
// same bits from the same input: each is evaluated in double with plain +, -, *, / and sqrt,
// which are exact to the last bit everywhere, and the float ones round that once. Radians.
double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);
double Exp2(double x);
double Log2(double x);
double Pow(double x, double y);
float Sin(float x);
float Cos(float x);
float Acos(float x);
float Asin(float x);
float Atan2(float y, float x);
float Exp2(float x);
float Log2(float x);
float Pow(float x, float y);

// Negative input gives NaN, as std::sqrt does; callers decide what that means.
inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// Checks lo before hi so an inverted range degrades to lo instead of being undefined.
inline constexpr float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
inline constexpr int Clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
inline constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

inline constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// An empty range has no meaningful parameter; 0 keeps callers away from NaN.
inline constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// A negative maxDelta moves away from target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// t wrapped into [0, length]; a non-positive length has nothing to wrap into, so gives 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference target - current, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Hermite ease-in/out between from and to.
inline constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

// Relative tolerance for large values, absolute near zero.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

namespace detail {
// float->int is undefined out of range; saturate, and map NaN to 0.
inline int SaturateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v < -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace detail

inline int FloorToInt(float v) {
    return detail::SaturateToInt(std::floor(v));
}
inline int CeilToInt(float v) {
    return detail::SaturateToInt(std::ceil(v));
}
// Halves go to the even neighbour so repeated rounding does not drift upward.
// Done by hand rather than with nearbyint so the FPU rounding mode cannot change it.
inline int RoundToInt(float v) {
    float r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
    return detail::SaturateToInt(r);
}

}  // namespace platform::Mathf
