#pragma once
// Column-major 4x4 matrices as GL wants them, built from the engine's left-handed transforms
// (+x right, +y up, +z forward into the screen).

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <array>

namespace platform {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[Index(row, col)]; }
    float At(int row, int col) const { return m[Index(row, col)]; }
    // Column-major, as GL reads it.
    static size_t Index(int row, int col) {
        return static_cast<size_t>(col) * 4 + static_cast<size_t>(row);
    }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += At(row, k) * b.At(k, col);
                r.At(row, col) = sum;
            }
        }
        return r;
    }

    // Translation * rotation * scale.
    static Mat4 FromTrs(Vec3 position, Quat rotation, Vec3 scale) {
        const Vec3 axes[3] = {rotation * Vec3::Right() * scale.x, rotation * Vec3::Up() * scale.y,
                              rotation * Vec3::Forward() * scale.z};
        Mat4 r;
        for (int col = 0; col < 3; ++col) {
            r.At(0, col) = axes[col].x;
            r.At(1, col) = axes[col].y;
            r.At(2, col) = axes[col].z;
        }
        r.At(0, 3) = position.x;
        r.At(1, 3) = position.y;
        r.At(2, 3) = position.z;
        return r;
    }

    // World to camera space: the inverse of the camera's rigid pose.
    static Mat4 View(Vec3 position, Quat rotation) {
        const Vec3 axes[3] = {rotation * Vec3::Right(), rotation * Vec3::Up(),
                              rotation * Vec3::Forward()};
        Mat4 r;
        for (int row = 0; row < 3; ++row) {
            r.At(row, 0) = axes[row].x;
            r.At(row, 1) = axes[row].y;
            r.At(row, 2) = axes[row].z;
            r.At(row, 3) = -Vec3::Dot(axes[row], position);
        }
        return r;
    }

    // Camera space looks along +z, so the clip w is +z (a right-handed GL projection would
    // flip it) and near maps to -1, far to +1.
    static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane,
                            float farPlane) {
        const float f = 1.0f / std::tan(verticalFovDegrees * Mathf::kDeg2Rad * 0.5f);
        Mat4 r;
        r.m.fill(0);
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
        r.At(3, 2) = 1;
        return r;
    }

    // A box of view space (x from left to right, y from bottom to top, z from nearPlane to
    // farPlane) to clip space, without perspective: the sun's view for its shadows.
    static Mat4 OrthoBox(float left, float right, float bottom, float top, float nearPlane,
                         float farPlane) {
        Mat4 r;
        r.At(0, 0) = 2.0f / (right - left);
        r.At(1, 1) = 2.0f / (top - bottom);
        r.At(2, 2) = 2.0f / (farPlane - nearPlane);
        r.At(0, 3) = -(right + left) / (right - left);
        r.At(1, 3) = -(top + bottom) / (top - bottom);
        r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }

    // Pixels (origin bottom left, y up) to clip space.
    static Mat4 Ortho(float width, float height) {
        Mat4 r;
        r.At(0, 0) = 2.0f / width;
        r.At(1, 1) = 2.0f / height;
        r.At(0, 3) = -1;
        r.At(1, 3) = -1;
        return r;
    }
};

}  // namespace platform
