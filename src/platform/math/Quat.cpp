#include "platform/math/Quat.h"

#include <cmath>

namespace platform {

namespace {

Quat Scaled(Quat q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}
Quat Negated(Quat q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Degrees into [0, 360). The float cast of a value just below 360 can round up to 360.
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    const float f = static_cast<float>(d);
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;  // also turns -0 into 0
}

// Rotation matrix (columns are the rotated basis vectors) to quaternion; picks the largest
// diagonal term to divide by so the result stays accurate for any rotation.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float cosTheta = Quat::Dot(a, b);
    if (cosTheta < 0.0f) {
        b = Negated(b);
        cosTheta = -cosTheta;
    }
    // Nearly parallel: sin(theta) is too small to divide by, and nlerp is indistinguishable.
    if (cosTheta > 0.9995f) return Quat::LerpUnclamped(a, b, t);
    const float theta = Mathf::Acos(cosTheta);
    const float sinTheta = Mathf::Sin(theta);
    const float wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
    const float wb = Mathf::Sin(t * theta) / sinTheta;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

}  // namespace

Quat Quat::Inverse() const {
    const float sqr = Dot(*this, *this);
    if (sqr < Mathf::kEpsilon * Mathf::kEpsilon) return Identity();
    return Scaled({-x, -y, -z, w}, 1.0f / sqr);
}

Quat Quat::Normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (!(m > Mathf::kEpsilon)) return Identity();
    return Scaled(*this, 1.0f / m);
}

float Quat::Angle(Quat a, Quat b) {
    // Angle of the relative rotation; atan2 is exact near 0 where acos(dot) is not, and is
    // unaffected by the inputs' lengths.
    const Quat d = Quat{-a.x, -a.y, -a.z, a.w} * b;
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * Mathf::Atan2(s, std::fabs(d.w)) * Mathf::kRad2Deg;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    if (n == Vec3::Zero()) return Identity();
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    const float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

Quat Quat::Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::Up()) * AngleAxis(x, Vec3::Right()) * AngleAxis(z, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
    // Double precision so the angles reproduce this exact quaternion; near the pitch
    // singularity the float matrix terms would otherwise be mostly rounding noise.
    double qx = x, qy = y, qz = z, qw = w;
    const double len = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (!(len > 1e-12)) return Vec3::Zero();
    qx /= len, qy /= len, qz /= len, qw /= len;

    // Terms of R = Ry(yaw) * Rx(pitch) * Rz(roll); mRC is row R, column C.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = Mathf::Atan2(-m12, cosPitch);
    double yaw, roll;
    // Below float resolution of pitch the yaw/roll split is noise; put all of it in yaw.
    if (cosPitch < 1e-6) {
        roll = 0.0;
        yaw = Mathf::Atan2(-m20, m00);
    } else {
        roll = Mathf::Atan2(m10, m11);
        yaw = Mathf::Atan2(m02, m22);
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * kToDeg), WrapDegrees(yaw * kToDeg), WrapDegrees(roll * kToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    const Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
    return FromBasis(r, Vec3::Cross(f, r), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized();
    const Vec3 b = to.Normalized();
    if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
    const float d = Vec3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Every perpendicular axis is a shortest arc; take one not parallel to a.
        Vec3 axis = Vec3::Cross(a, Vec3::Right());
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(a, Vec3::Up());
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised has half the angle between a and b.
    const Vec3 c = Vec3::Cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::LerpUnclamped(Quat a, Quat b, float t) {
    if (Dot(a, b) < 0.0f) b = Negated(b);
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    if (!(maxDegrees > 0.0f)) return from;
    const float angle = Angle(from, to);
    if (angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace platform
