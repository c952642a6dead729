/*
 * Each check returns a googletest AssertionResult, so a test wraps it in EXPECT_TRUE or
 * ASSERT_TRUE and can stream its own label after it; IsFinite is a plain bool that supports the
 * rotation check.
 */
#pragma once
// Tolerant comparisons for the math tests, reporting both values on failure.

#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::testing {

// The tolerance applies to each axis separately. A NaN component fails, because comparisons with
// NaN are false.
inline ::testing::AssertionResult Vec3Near(Vec3 got, Vec3 want, float tol = 1e-4f) {
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol &&
        std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", "
           << want.y << ", " << want.z << ")";
}

// Pads z with 0, so a failure prints three components.
inline ::testing::AssertionResult Vec2Near(Vec2 got, Vec2 want, float tol = 1e-4f) {
    return Vec3Near({got.x, got.y, 0}, {want.x, want.y, 0}, tol);
}

// SameRotation needs this so that a broken quaternion can't pass on its angle alone.
inline bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// q and -q are the same rotation, so compare by the angle between them.
inline ::testing::AssertionResult SameRotation(Quat got, Quat want, float tolDegrees = 1e-2f) {
    const float angle = Quat::Angle(got, want);
    if (IsFinite(got) && angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " deg: got (" << got.x << ", " << got.y << ", "
           << got.z << ", " << got.w << ") want (" << want.x << ", " << want.y << ", " << want.z
           << ", " << want.w << ")";
}

// Takes the length as the square root of the self dot product; NaN fails here too.
inline ::testing::AssertionResult IsUnit(Quat q) {
    const float len = std::sqrt(Quat::Dot(q, q));
    if (std::fabs(len - 1.0f) <= 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "length " << len;
}

}  // namespace platform::testing
