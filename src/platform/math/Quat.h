#pragma once
// Unit quaternion rotation. a * b applies b first, then a. Euler angles are degrees,
// applied roll (z), then pitch (x), then yaw (y): Euler(x, y, z) == Ry(y) * Rx(x) * Rz(z).

#include "platform/math/Vec3.h"

namespace platform {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    constexpr Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Rotates v; assumes a unit quaternion.
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // Exact comparison; q and -q are the same rotation but compare unequal here.
    constexpr bool operator==(const Quat&) const = default;

    static constexpr float Dot(Quat a, Quat b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Identity for a zero quaternion rather than dividing by zero.
    Quat Inverse() const;
    Quat Normalized() const;

    // Degrees between two rotations, [0, 180].
    static float Angle(Quat a, Quat b);
    // A zero axis gives identity.
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in [0, 360). At pitch +-90 yaw and roll share one axis; the whole turn is
    // reported as yaw with roll 0.
    Vec3 EulerAngles() const;

    // Rotation taking +z to forward with +y as close to up as possible. Zero forward gives
    // identity; forward parallel to up (or zero up) falls back to the shortest arc from +z.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    // Shortest arc from one direction to another; opposite directions turn 180 degrees about
    // some perpendicular axis; a zero vector gives identity.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    // Normalised lerp along the short way round.
    static Quat Lerp(Quat a, Quat b, float t);
    static Quat LerpUnclamped(Quat a, Quat b, float t);
    static Quat Slerp(Quat a, Quat b, float t);
    // Turns from towards to by at most maxDegrees; a non-positive step returns from.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
};

}  // namespace platform
