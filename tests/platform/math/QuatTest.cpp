/*
 * Checks quaternion construction, Euler conversion, blending and turning through their effect on
 * vectors and through the angle between rotations. Comparing components directly would reject
 * correct results, since a quaternion and its negation turn vectors alike; exact equality is kept
 * for fallbacks that must return the identity. Later tests build their expected values with Euler
 * and AngleAxis, so when RotationConventions fails, look there first.
 */
#include "MathTestHelpers.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform {
namespace {

using testing::IsUnit;
using testing::SameRotation;
using testing::Vec3Near;

// Pins down the axis convention and product order gameplay code relies on.
TEST(QuatTest, RotationConventions) {
    struct Case {
        const char* what;
        Quat q;
        Vec3 v;
        Vec3 want;
    };
    // In the a*b row, yaw takes forward to right and roll then takes right to up. In the opposite
    // order roll would leave forward alone and yaw would end at right, so the row tells the two
    // orders apart. A 120 degree turn about {1, 1, 1} moves x to y, y to z and z to x.
    const std::vector<Case> cases = {
        {"yaw 90 turns forward to right", Quat::Euler(0, 90, 0), Vec3::Forward(), Vec3::Right()},
        {"pitch 90 turns forward to down", Quat::Euler(90, 0, 0), Vec3::Forward(), Vec3::Down()},
        {"roll 90 turns right to up", Quat::Euler(0, 0, 90), Vec3::Right(), Vec3::Up()},
        {"angle-axis about up", Quat::AngleAxis(90, Vec3::Up()), Vec3::Forward(), Vec3::Right()},
        {"unnormalised axis", Quat::AngleAxis(90, {0, 5, 0}), Vec3::Forward(), Vec3::Right()},
        {"a*b applies b first", Quat::Euler(0, 0, 90) * Quat::Euler(0, 90, 0), Vec3::Forward(),
         Vec3::Up()},
        {"zero axis is identity", Quat::AngleAxis(90, Vec3::Zero()), {1, 2, 3}, {1, 2, 3}},
        {"diagonal axis cycles the axes", Quat::AngleAxis(120, {1, 1, 1}), {2, 0, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Vec3Near(c.q * c.v, c.want)) << c.what;
}

TEST(QuatTest, EulerAppliesRollThenPitchThenYaw) {
    const std::vector<Vec3> angles = {
        {30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {-60, 170, -45}, {90, 30, 40}};
    for (const Vec3& a : angles) {
        // The rightmost factor acts first, so this reads as roll about z, then pitch about x, then
        // yaw about y.
        const Quat composed = Quat::AngleAxis(a.y, Vec3::Up()) *
                              Quat::AngleAxis(a.x, Vec3::Right()) *
                              Quat::AngleAxis(a.z, Vec3::Forward());
        EXPECT_TRUE(SameRotation(Quat::Euler(a), composed)) << a.x << " " << a.y << " " << a.z;
        // Applying the three turns to a vector one at a time must agree too.
        const Vec3 v{0.3f, -0.5f, 0.8f};
        // The parentheses make each turn act on a vector. Without them the quaternions would be
        // multiplied together first, and this would repeat the check above.
        const Vec3 stepwise =
            Quat::AngleAxis(a.y, Vec3::Up()) *
            (Quat::AngleAxis(a.x, Vec3::Right()) * (Quat::AngleAxis(a.z, Vec3::Forward()) * v));
        EXPECT_TRUE(Vec3Near(Quat::Euler(a) * v, stepwise));
    }
}

TEST(QuatTest, EulerAnglesReadBack) {
    struct Case {
        Vec3 in;
        Vec3 want;  // exact expected read-back
    };
    // Angles read back in [0, 360), so -10 becomes 350. For {90, 30, 40} only yaw - roll = -10
    // survives and reads as 350; for {-90, 10, 20} yaw + roll gives 30.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{10, -20, -30}, {10, 340, 330}},
        {{45, 45, 45}, {45, 45, 45}},
        {{0, 360, 0}, {0, 0, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        // At pitch +-90 only yaw - roll (or yaw + roll) is defined; roll reads back as 0.
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 10, 20}, {270, 30, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        // Pitch beyond 90 reads back as the equivalent in-range triple.
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const Case& c : cases) {
        const Vec3 got = Quat::Euler(c.in).EulerAngles();
        // Compares the angles as plain numbers, so 359.999 would not match an expected 0.
        EXPECT_TRUE(Vec3Near(got, c.want, 1e-2f)) << c.in.x << " " << c.in.y << " " << c.in.z;
    }
}

TEST(QuatTest, EulerAnglesRoundTripOverGrid) {
    // The pitch steps pass through -90 and 90, where yaw and roll can't be separated.
    for (float x = -180; x <= 180; x += 15) {
        for (float y = -180; y <= 360; y += 45) {
            for (float z = -180; z <= 180; z += 60) {
                const Quat q = Quat::Euler(x, y, z);
                const Vec3 e = q.EulerAngles();
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    // The upper bound is strict: a tiny negative angle that rounds up to 360 when
                    // wrapped must not be reported as 360.
                    EXPECT_LT(a, 360.0f);
                }
                // Compares rotations, not triples, because the angles read back may differ from
                // those put in: {180, 0, 0} returns as {0, 180, 180}.
                EXPECT_TRUE(SameRotation(Quat::Euler(e), q)) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(QuatTest, LookRotation) {
    struct Case {
        const char* what;
        Vec3 forward;
        Vec3 up;
        std::optional<Quat> want;
    };
    // Rows with nullopt have no single expected rotation written down, because up is tilted,
    // parallel to forward or zero. They go through just the general checks in the loop.
    const std::vector<Case> cases = {
        {"along +x", {3, 0, 0}, Vec3::Up(), Quat::Euler(0, 90, 0)},
        {"along -z", Vec3::Back(), Vec3::Up(), Quat::Euler(0, 180, 0)},
        {"identity", Vec3::Forward(), Vec3::Up(), Quat::Identity()},
        {"with roll", Vec3::Forward(), Vec3::Left(), Quat::Euler(0, 0, 90)},
        {"pitched down", {0, -1, 1}, Vec3::Up(), Quat::Euler(45, 0, 0)},
        {"up not perpendicular", {1, 0, 1}, {0, 1, 0.5f}, std::nullopt},
        {"straight up", Vec3::Up(), Vec3::Up(), std::nullopt},
        {"straight down", Vec3::Down(), Vec3::Up(), std::nullopt},
        {"zero up", Vec3::Right(), Vec3::Zero(), std::nullopt},
    };
    for (const Case& c : cases) {
        const Quat q = Quat::LookRotation(c.forward, c.up);
        // ASSERT ends the test here, since the direction checks below mean little for a quaternion
        // that isn't unit length.
        ASSERT_TRUE(IsUnit(q)) << c.what;
        EXPECT_TRUE(Vec3Near(q * Vec3::Forward(), c.forward.Normalized())) << c.what;
        // Up must stay perpendicular to forward and on the requested side.
        const Vec3 up = q * Vec3::Up();
        EXPECT_NEAR(Vec3::Dot(up, c.forward.Normalized()), 0.0f, 1e-5f) << c.what;
        // When up is parallel to forward or zero, this dot product is about 0, so the small
        // negative allowance lets rounding through.
        EXPECT_GE(Vec3::Dot(up, c.up), -1e-5f) << c.what;
        if (c.want) {
            EXPECT_TRUE(SameRotation(q, *c.want)) << c.what;
        }
    }
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, FromToRotation) {
    struct Case {
        Vec3 from, to;
    };
    // Opposite vectors have a zero cross product, which gives no rotation axis, so a perpendicular
    // one must be found some other way. The last pair is almost opposite, where the cross product
    // is tiny but not zero.
    const std::vector<Case> cases = {
        {Vec3::Forward(), Vec3::Right()}, {Vec3::Up(), {0, 5, 0}},       {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vec3::Forward(), Vec3::Back()},  {Vec3::Right(), Vec3::Left()}, {Vec3::Up(), Vec3::Down()},
        {{1, 2, 3}, {-1, -2, -3}},        {{1, 0, 0}, {-1, 1e-4f, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = Quat::FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsUnit(q));
        // Rotation keeps length, so both sides are normalised to compare direction alone.
        EXPECT_TRUE(Vec3Near(q * c.from.Normalized(), c.to.Normalized()));
        // Shortest arc: turns exactly by the angle between the vectors.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 1e-2f);
    }
    // A zero vector has no direction to turn from or to, so the result falls back to the identity.
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
    EXPECT_EQ(Quat::FromToRotation(Vec3::Up(), Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, InverseAndAngle) {
    const Quat q = Quat::Euler(20, -70, 130);
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
    EXPECT_TRUE(Vec3Near(q.Inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3}));
    // A zero quaternion has no inverse and can't be scaled to unit length; both calls must return
    // the identity instead of dividing by zero.
    EXPECT_EQ((Quat{0, 0, 0, 0}.Inverse()), Quat::Identity());
    EXPECT_EQ((Quat{0, 0, 0, 0}.Normalized()), Quat::Identity());

    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // -q is the same orientation, and 270 one way is 90 the other.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 270, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(q, q), 0.0f, 1e-3f);
    // The cosine of half this angle rounds to exactly 1 in float, so an arccosine of the dot
    // product would report 0 and miss the tolerance.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(0.01f, Vec3::Up())), 0.01f, 1e-4f);
}

// Blends go the short way round even when the two quaternions sit in opposite hemispheres.
TEST(QuatTest, InterpolationTakesShortWay) {
    const Quat a = Quat::Identity();
    const Quat b = Quat::AngleAxis(270, Vec3::Up());  // w < 0: same as -90
    // Lerp and Slerp share a signature, so one loop holds both to the same endpoint, clamping and
    // unit-length rules.
    for (auto blend : {&Quat::Lerp, &Quat::Slerp}) {
        // Halfway is -45; blending the long way round would give 135.
        EXPECT_TRUE(SameRotation(blend(a, b, 0.5f), Quat::AngleAxis(-45, Vec3::Up())));
        EXPECT_TRUE(SameRotation(blend(a, b, 0.0f), a));
        EXPECT_TRUE(SameRotation(blend(a, b, 1.0f), b));
        EXPECT_TRUE(SameRotation(blend(a, b, 7.0f), b)) << "t is clamped";
        EXPECT_TRUE(SameRotation(blend(a, b, -1.0f), a)) << "t is clamped";
        EXPECT_TRUE(IsUnit(blend(a, b, 0.3f)));
    }
    // The result is 58.85 and not 60 because the components are extrapolated in a straight line.
    // With half angle 20, the sine part is 1.5 * 0.342 = 0.513 and w is 1.5 * 0.940 - 0.5 = 0.910,
    // whose half angle is about 29.4.
    EXPECT_TRUE(SameRotation(Quat::LerpUnclamped(a, Quat::AngleAxis(40, Vec3::Up()), 1.5f),
                             Quat::AngleAxis(58.85f, Vec3::Up()), 0.05f));
    // Slerp turns at constant speed; nlerp would only reach about 34 degrees here.
    const Quat wide = Quat::AngleAxis(160, Vec3::Right());
    EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, wide, 0.25f)), 40.0f, 1e-2f);
}

TEST(QuatTest, RotateTowards) {
    const Quat from = Quat::Identity();
    const Quat to = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 10), Quat::Euler(0, 10, 0)));
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 500), to));
    // A negative step stays put, unlike Mathf::MoveTowards, which backs away from its target.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, -5), from));
    // With no angle left to cover, a step computed as a fraction of that angle would divide by
    // zero.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(to, to, 5), to));
}

}  // namespace
}  // namespace platform
