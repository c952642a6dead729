#pragma once
// 3D float vector. World axes: +x right, +y up, +z forward (left-handed).

#include "platform/math/Mathf.h"

namespace platform {

struct Vec3 {
    // Below this length a direction is meaningless, so Normalized() gives zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    float x = 0, y = 0, z = 0;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
    // Exact comparison; use Distance or Mathf::Approximately for tolerance.
    constexpr bool operator==(const Vec3&) const = default;

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Right, Up) == Forward.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        const float m = Magnitude();
        return m > kNormalizeEpsilon ? *this / m : Zero();
    }

    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static constexpr float SqrDistance(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude(); }

    // Unsigned angle in degrees, [0, 180]; 0 if either vector is zero. atan2 keeps small
    // angles accurate where acos of a near-1 dot product would not.
    static float Angle(Vec3 a, Vec3 b) {
        return Mathf::Atan2(Cross(a, b).Magnitude(), Dot(a, b)) * Mathf::kRad2Deg;
    }

    // v with its component along normal removed; a zero normal leaves v unchanged.
    static constexpr Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
        const float sqr = normal.SqrMagnitude();
        if (sqr < Mathf::kEpsilon * Mathf::kEpsilon) return v;
        return v - normal * (Dot(v, normal) / sqr);
    }

    // A negative limit is treated as zero.
    static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
        if (!(maxLength > 0.0f)) return Zero();
        if (v.SqrMagnitude() <= maxLength * maxLength) return v;
        return v.Normalized() * maxLength;
    }

    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps at most maxDelta along the straight line to target, landing exactly on it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        const Vec3 diff = target - current;
        const float sqrDist = diff.SqrMagnitude();
        if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
        return current + diff / Mathf::Sqrt(sqrDist) * maxDelta;
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

}  // namespace platform
