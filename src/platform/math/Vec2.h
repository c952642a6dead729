#pragma once
// 2D float vector for screen, UI and planar gameplay maths.

#include "platform/math/Mathf.h"

namespace platform {

struct Vec2 {
    // Below this length a direction is meaningless, so Normalized() gives zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    float x = 0, y = 0;

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr Vec2& operator/=(float s) { return *this = *this / s; }
    // Exact comparison; use Distance or Mathf::Approximately for tolerance.
    constexpr bool operator==(const Vec2&) const = default;

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    Vec2 Normalized() const {
        const float m = Magnitude();
        return m > kNormalizeEpsilon ? *this / m : Zero();
    }

    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static constexpr float SqrDistance(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude(); }
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps at most maxDelta along the straight line to target, landing exactly on it.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        const Vec2 diff = target - current;
        const float sqrDist = diff.SqrMagnitude();
        if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
        return current + diff / Mathf::Sqrt(sqrDist) * maxDelta;
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace platform
