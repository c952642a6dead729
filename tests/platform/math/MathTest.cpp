/*
 * Checks the scalar, vector and colour maths against tables of worked results. A typical row holds
 * a label, a computed value and an expected value; the calls run while the table is being built,
 * and a loop then compares the rows and prints the label of one that fails. The transcendental
 * functions are instead swept against the C library. Comparisons are tolerant where rounding is
 * expected and exact where a precise result is required, such as a saturated integer or a clamped
 * colour. The tests share no state, so they can run in any order.
 */
#include "MathTestHelpers.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {
namespace {

using testing::Vec2Near;
using testing::Vec3Near;

// One row of a float table. got is already computed when the row is built, so a breakpoint in the
// checking loop comes too late to step into the function under test.
struct FloatCase {
    const char* what;
    float got;
    float want;
};

TEST(MathfTest, ScalarFunctions) {
    using namespace Mathf;
    // Some rows need working out. InverseLerp(10, 0, 2.5) is (2.5 - 10) / (0 - 10) = 0.75.
    // DeltaAngle(0, 900) drops two full turns and leaves 180. PingPong(3, 2) climbs to 2 and comes
    // back to 1. SmoothStep at t = 0.25 is t * t * (3 - 2t) = 0.15625, times 10. An exact half
    // turn is pinned to +180, not -180, and an empty range or zero length must give 0 rather than
    // a division by zero.
    const std::vector<FloatCase> cases = {
        {"Clamp above", Clamp(5.0f, 0.0f, 1.0f), 1},
        {"Clamp below", Clamp(-1.0f, 0.0f, 1.0f), 0},
        {"Clamp01 inside", Clamp01(0.25f), 0.25f},
        {"Lerp clamps high", Lerp(0, 10, 1.5f), 10},
        {"Lerp clamps low", Lerp(0, 10, -1), 0},
        {"LerpUnclamped extrapolates", LerpUnclamped(0, 10, 1.5f), 15},
        {"InverseLerp", InverseLerp(0, 10, 5), 0.5f},
        {"InverseLerp reversed range", InverseLerp(10, 0, 2.5f), 0.75f},
        {"InverseLerp clamps", InverseLerp(0, 10, 20), 1},
        {"InverseLerp empty range", InverseLerp(2, 2, 5), 0},
        {"MoveTowards partial", MoveTowards(0, 10, 3), 3},
        {"MoveTowards lands on target", MoveTowards(9, 10, 3), 10},
        {"MoveTowards downwards", MoveTowards(10, 0, 3), 7},
        {"MoveTowards negative step retreats", MoveTowards(0, 10, -1), -1},
        {"DeltaAngle across 0", DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards", DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", DeltaAngle(0, 180), 180},
        {"DeltaAngle extra turns", DeltaAngle(0, 540 + 360), 180},
        {"MoveTowardsAngle across 0", MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle arrives", MoveTowardsAngle(350, 10, 30), 10},
        {"Repeat negative", Repeat(-1, 3), 2},
        {"Repeat positive", Repeat(7, 3), 1},
        {"Repeat zero length", Repeat(1, 0), 0},
        {"PingPong going back", PingPong(3, 2), 1},
        {"PingPong second cycle", PingPong(5, 2), 1},
        {"SmoothStep middle", SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep eases", SmoothStep(0, 10, 0.25f), 1.5625f},
        {"SmoothStep clamps", SmoothStep(0, 10, 2), 10},
        {"Sign of zero", Sign(0.0f), 1},
        {"Sign of negative", Sign(-2.0f), -1},
        {"Abs", Abs(-2.5f), 2.5f},
        {"Min", Min(3.0f, -1.0f), -1},
        {"Max", Max(3.0f, -1.0f), 3},
    };
    // The tolerance is absolute. Neighbouring floats just above 180 lie about 1.5e-5 apart, so the
    // rows expecting 180 or 355 in effect demand the exact value.
    for (const FloatCase& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;

    // 1 + 1e-7 rounds to the very next float above 1, so this is the smallest upward difference
    // that can occur there.
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f)) << "tolerance scales with magnitude";
    // A relative gap of 1e-3 must count as different, while the gap accepted at 1e6 above is only
    // 5e-7 of the value.
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

// Our own transcendentals must agree with the C library to within rounding over the angles
// and ratios the game uses, and keep the C library's answers at the edges.
TEST(MathfTest, TranscendentalsMatchTheCLibrary) {
    using namespace Mathf;
    for (double x = -40.0; x <= 40.0; x += 0.0137) {
        // Sine and cosine stay within [-1, 1], so an absolute bound works; 4e-16 is less than two
        // machine epsilons of a double.
        EXPECT_NEAR(Sin(x), std::sin(x), 4e-16) << "Sin " << x;
        EXPECT_NEAR(Cos(x), std::cos(x), 4e-16) << "Cos " << x;
        // The result runs from about 1e-12 to 1e12 over this sweep, so the bound has to scale with
        // it.
        EXPECT_NEAR(Exp2(x), std::exp2(x), 4e-16 * std::exp2(x)) << "Exp2 " << x;
        // The offset keeps v above zero even when x passes close to 0, so Log2 and Pow get an
        // argument with a finite real result.
        const double v = std::fabs(x) + 1e-3;
        // log2 crosses zero at v = 1, where a purely relative bound would shrink to nothing. The
        // fmax keeps it absolute for small results and relative for larger ones.
        EXPECT_NEAR(Log2(v), std::log2(v), 4e-16 * std::fmax(1.0, std::fabs(std::log2(v))))
            << "Log2 " << v;
        // Both signs of y combined with both signs of x cover the four quadrants.
        for (double y : {-3.0, -0.5, 0.25, 7.0}) {
            EXPECT_NEAR(Atan2(y, x), std::atan2(y, x), 8e-16) << "Atan2 " << y << " " << x;
        }
        // Folds x into [-1, 1], the domain of Acos and Asin. For example 2.5 gives 0.5 - 1 = -0.5,
        // and -2.5 gives -0.5 + 1 = 0.5. The first sample, -40, gives exactly 1, so that endpoint
        // is tested too.
        const float c = static_cast<float>(std::fmod(x, 2.0) - (x < 0 ? -1.0 : 1.0));
        EXPECT_NEAR(Acos(c), std::acos(c), 2.5e-7f) << "Acos " << c;
        EXPECT_NEAR(Asin(c), std::asin(c), 2.5e-7f) << "Asin " << c;
        // The exponent runs from -5 to 5. Raising to a power magnifies any error in the logarithm,
        // so the relative bound is looser than the one for Exp2.
        EXPECT_NEAR(Pow(v, x / 8), std::pow(v, x / 8), 1e-14 * std::pow(v, x / 8))
            << "Pow " << v << " " << x / 8;
    }
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double got;
        double want;
    } edges[] = {
        {"Atan2(+0, -0)", Atan2(0.0, -0.0), std::atan2(0.0, -0.0)},
        {"Atan2(-0, -1)", Atan2(-0.0, -1.0), std::atan2(-0.0, -1.0)},
        {"Atan2(-0, +1)", Atan2(-0.0, 1.0), std::atan2(-0.0, 1.0)},
        {"Atan2(1, 0)", Atan2(1.0, 0.0), std::atan2(1.0, 0.0)},
        {"Atan2(-inf, -inf)", Atan2(-kInf, -kInf), std::atan2(-kInf, -kInf)},
        {"Atan2(1, -inf)", Atan2(1.0, -kInf), std::atan2(1.0, -kInf)},
        {"Atan2(1e300, 1e-300)", Atan2(1e300, 1e-300), std::atan2(1e300, 1e-300)},
        {"Sin(0)", Sin(0.0), 0.0},
        {"Cos(0)", Cos(0.0), 1.0},
        {"Sin(1e7)", Sin(1e7), std::sin(1e7)},
        {"Exp2(0)", Exp2(0.0), 1.0},
        {"Exp2(-3)", Exp2(-3.0), 0.125},
        {"Exp2(2000)", Exp2(2000.0), kInf},
        {"Exp2(-2000)", Exp2(-2000.0), 0.0},
        {"Log2(8)", Log2(8.0), 3.0},
        {"Log2(0)", Log2(0.0), -kInf},
        {"Log2(inf)", Log2(kInf), kInf},
        {"Pow(-2, 3)", Pow(-2.0, 3.0), -8.0},
        {"Pow(-2, -2)", Pow(-2.0, -2.0), 0.25},
        {"Pow(-0, -1)", Pow(-0.0, -1.0), -kInf},
        {"Pow(0, -2)", Pow(0.0, -2.0), kInf},
        {"Pow(-0, 3)", Pow(-0.0, 3.0), -0.0},
        {"Pow(0.5, inf)", Pow(0.5, kInf), 0.0},
        {"Pow(nan, 0)", Pow(std::nan(""), 0.0), 1.0},
    };
    for (const auto& e : edges) {
        // Infinity minus infinity is NaN, so an infinite expectation is compared by equality
        // instead of by difference.
        if (std::isinf(e.want)) {
            EXPECT_EQ(e.got, e.want) << e.what;
        } else {
            EXPECT_NEAR(e.got, e.want, 1e-9) << e.what;
        }
        // Zero and negative zero compare equal, so the check above can't tell them apart. The sign
        // bit catches a lost sign in rows such as Atan2(-0, 1) and Pow(-0, 3), which must return
        // -0.
        EXPECT_EQ(std::signbit(e.got), std::signbit(e.want)) << e.what;
    }
    // NaN compares unequal even to itself, so these results can't go in the table and are tested
    // with isnan.
    EXPECT_TRUE(std::isnan(Log2(-1.0)));
    EXPECT_TRUE(std::isnan(Sin(kInf)));
    EXPECT_TRUE(std::isnan(Acos(1.5f)));
    EXPECT_TRUE(std::isnan(Pow(-2.0, 0.5)));
    EXPECT_TRUE(std::isnan(Atan2(std::nan(""), 1.0)));
}

TEST(MathfTest, IntegerConversions) {
    using namespace Mathf;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int got;
        int want;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 0.49999997f is the largest float
    // below one half; adding 0.5 to it in float rounds up to 1, so rounding by floor(x + 0.5)
    // would fail that row. Casting an out-of-range float to int is undefined in C++, hence the
    // rows that pin NaN to 0 and huge values to the int limits. The magnitude of INT_MIN doesn't
    // fit in an int, so Abs must saturate.
    const std::vector<Case> cases = {
        {"half to even, down", RoundToInt(2.5f), 2},
        {"half to even, up", RoundToInt(3.5f), 4},
        {"negative half", RoundToInt(-2.5f), -2},
        {"negative half up", RoundToInt(-3.5f), -4},
        {"below half", RoundToInt(2.4f), 2},
        {"above half", RoundToInt(2.6f), 3},
        {"just below half", RoundToInt(0.49999997f), 0},
        {"floor negative", FloorToInt(-0.5f), -1},
        {"ceil negative", CeilToInt(-0.5f), 0},
        {"ceil positive", CeilToInt(1.2f), 2},
        {"NaN", RoundToInt(nan), 0},
        {"saturates high", FloorToInt(1e20f), INT_MAX},
        {"saturates low", CeilToInt(-1e20f), INT_MIN},
        {"int Clamp", Clamp(7, 0, 5), 5},
        {"int Abs of INT_MIN", Abs(INT_MIN), INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Vec3Test, Arithmetic) {
    const Vec3 a{1, 2, 3};
    const Vec3 b{-4, 5, 0.5f};
    // Runs the four compound operators in sequence: ((a + b) * 2 - a) / 4 = (a + 2b) / 4 = (-7,
    // 12, 4) / 4 = (-1.75, 3, 1). Reordering the steps changes the expected "compound" row.
    Vec3 c = a;
    c += b;
    c *= 2;
    c -= a;
    c /= 4;
    struct Case {
        const char* what;
        Vec3 got;
        Vec3 want;
    };
    // The plane normal {0, 2, 0} is deliberately not unit length: a projection that forgot to
    // divide by its squared length would get y = 2 - 4 * 2 = -6 instead of 0. ClampMagnitude
    // halves {3, 4, 0} because its length is 5 and the limit 2.5. Rows with zero vectors, or a
    // target already reached, guard against dividing by a zero length.
    const std::vector<Case> cases = {
        {"sum", a + b, {-3, 7, 3.5f}},
        {"difference", a - b, {5, -3, 2.5f}},
        {"negation", -a, {-1, -2, -3}},
        {"scalar either side", 2 * a + a * 2, {4, 8, 12}},
        {"division", a / 2, {0.5f, 1, 1.5f}},
        {"compound", c, {-1.75f, 3, 1}},
        {"Scale", Vec3::Scale(a, b), {-4, 10, 1.5f}},
        {"Cross right x up is forward", Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward()},
        {"Cross general", Vec3::Cross(a, b), {2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4}},
        {"Normalized", Vec3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}},
        {"tiny Normalized is zero", Vec3{1e-6f, 0, 0}.Normalized(), Vec3::Zero()},
        {"zero Normalized is zero", Vec3::Zero().Normalized(), Vec3::Zero()},
        {"ProjectOnPlane", Vec3::ProjectOnPlane(a, {0, 2, 0}), {1, 0, 3}},
        {"ProjectOnPlane zero normal", Vec3::ProjectOnPlane(a, Vec3::Zero()), a},
        {"ClampMagnitude long", Vec3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}},
        {"ClampMagnitude short", Vec3::ClampMagnitude({3, 4, 0}, 6), {3, 4, 0}},
        {"ClampMagnitude negative", Vec3::ClampMagnitude({3, 4, 0}, -1), Vec3::Zero()},
        {"Lerp clamps", Vec3::Lerp(a, b, 3), b},
        {"LerpUnclamped", Vec3::LerpUnclamped(Vec3::Zero(), a, -1), -a},
        {"MoveTowards partial", Vec3::MoveTowards(Vec3::Zero(), {0, 0, 10}, 4), {0, 0, 4}},
        {"MoveTowards lands", Vec3::MoveTowards(a, b, 100), b},
        {"MoveTowards at target", Vec3::MoveTowards(b, b, 0), b},
    };
    for (const Case& k : cases) EXPECT_TRUE(Vec3Near(k.got, k.want)) << k.what;
    EXPECT_EQ(Vec3::MoveTowards(a, b, 100), b) << "lands exactly, no rounding residue";
    // The difference is (0, 3, 4), giving length 5 and squared length 25.
    EXPECT_FLOAT_EQ(Vec3::Distance(a, {1, 5, 7}), 5);
    EXPECT_FLOAT_EQ(Vec3::SqrDistance(a, {1, 5, 7}), 25);
}

TEST(Vec3Test, Angle) {
    // The last row expects atan(0.001) in degrees. The cosine of that angle is about 1 - 5e-7,
    // only some eight float steps below 1, so an arccosine of a float dot product would miss the
    // 1e-4 tolerance.
    const std::vector<FloatCase> cases = {
        {"perpendicular", Vec3::Angle(Vec3::Right(), Vec3::Up()), 90},
        {"opposite", Vec3::Angle(Vec3::Right(), Vec3::Left()), 180},
        {"length ignored", Vec3::Angle({2, 0, 0}, {5, 5, 0}), 45},
        {"parallel", Vec3::Angle({1, 2, 3}, {2, 4, 6}), 0},
        {"zero vector", Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0},
        {"small angle stays accurate", Vec3::Angle({1, 0, 0}, {1, 1e-3f, 0}), 0.0572958f},
    };
    for (const FloatCase& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(Vec2Test, Basics) {
    const Vec2 a{3, 4};
    EXPECT_FLOAT_EQ(a.Magnitude(), 5);
    EXPECT_TRUE(Vec2Near(a.Normalized(), {0.6f, 0.8f}));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    EXPECT_EQ((Vec2{1e-6f, 0}.Normalized()), Vec2::Zero());
    // Reduces to a / 2, since 2 - 0.5 - 1 = 0.5.
    EXPECT_EQ(2 * a - a / 2 + -a, (Vec2{1.5f, 2}));
    EXPECT_FLOAT_EQ(Vec2::Dot(a, {-1, 2}), 5);
    EXPECT_FLOAT_EQ(Vec2::Distance(Vec2::Zero(), a), 5);
    EXPECT_TRUE(Vec2Near(Vec2::Lerp(Vec2::Zero(), a, 2), a));
    EXPECT_TRUE(Vec2Near(Vec2::LerpUnclamped(Vec2::Zero(), a, 2), a * 2));
    EXPECT_TRUE(Vec2Near(Vec2::MoveTowards(Vec2::Zero(), a, 2.5f), {1.5f, 2}));
    EXPECT_EQ(Vec2::MoveTowards(Vec2::Zero(), a, 9), a);
}

TEST(RgbaTest, HsvConversionBothWays) {
    struct Case {
        const char* what;
        float h, s, v;
        Rgba rgb;
    };
    // Hue is a fraction of a full turn, with a primary or secondary colour at each sixth. For the
    // orange row the smallest channel is v * (1 - s) = 0.8 * 0.5 = 0.4, and hue 1/12 is halfway
    // through the first sixth, so green lies midway between 0.4 and 0.8. Greys have no hue of
    // their own and must read back as 0.
    const std::vector<Case> cases = {
        {"red", 0, 1, 1, {1, 0, 0, 1}},
        {"yellow", 1.0f / 6, 1, 1, {1, 1, 0, 1}},
        {"green", 2.0f / 6, 1, 1, {0, 1, 0, 1}},
        {"cyan", 3.0f / 6, 1, 1, {0, 1, 1, 1}},
        {"blue", 4.0f / 6, 1, 1, {0, 0, 1, 1}},
        {"magenta", 5.0f / 6, 1, 1, {1, 0, 1, 1}},
        {"dark desaturated orange", 1.0f / 12, 0.5f, 0.8f, {0.8f, 0.6f, 0.4f, 1}},
        {"white", 0, 0, 1, Rgba::White()},
        {"black", 0, 0, 0, Rgba::Black()},
    };
    for (const Case& c : cases) {
        const Rgba got = Rgba::HSVToRGB(c.h, c.s, c.v);
        EXPECT_TRUE(Vec3Near({got.r, got.g, got.b}, {c.rgb.r, c.rgb.g, c.rgb.b})) << c.what;
        EXPECT_EQ(got.a, 1.0f) << c.what;
        // Starting at -1, outside the expected range, makes an output that was never written fail
        // the comparison.
        float h = -1, s = -1, v = -1;
        Rgba::RGBToHSV(c.rgb, h, s, v);
        EXPECT_TRUE(Vec3Near({h, s, v}, {c.h, c.s, c.v})) << c.what;
    }

    // Hue wraps in both directions; s and v are clamped.
    const Rgba red = Rgba::HSVToRGB(0, 1, 1);
    EXPECT_EQ(Rgba::HSVToRGB(1, 1, 1), red);
    EXPECT_EQ(Rgba::HSVToRGB(3, 1, 1), red);
    // Adding a whole turn to -1e-9 gives exactly 1 in float, so wrapping can land on the excluded
    // end of the range and must still produce red.
    EXPECT_EQ(Rgba::HSVToRGB(-1e-9f, 1, 1), red);
    EXPECT_TRUE(Vec3Near({Rgba::HSVToRGB(-1.0f / 6, 1, 1).r, Rgba::HSVToRGB(-1.0f / 6, 1, 1).g,
                          Rgba::HSVToRGB(-1.0f / 6, 1, 1).b},
                         {1, 0, 1}));
    EXPECT_EQ(Rgba::HSVToRGB(0, 2, 5), red);
    // A NaN hue must act as hue 0 instead of spreading into the channels.
    EXPECT_EQ(Rgba::HSVToRGB(std::nanf(""), 1, 1), red);
}

TEST(RgbaTest, RoundTripAndHueRange) {
    // 0.25 is exact in binary, so the loops really reach 1 and include the fully saturated corners
    // as well as the greys.
    for (float r = 0; r <= 1; r += 0.25f) {
        for (float g = 0; g <= 1; g += 0.25f) {
            for (float b = 0; b <= 1; b += 0.25f) {
                float h, s, v;
                Rgba::RGBToHSV({r, g, b, 0.5f}, h, s, v);
                EXPECT_GE(h, 0.0f);
                EXPECT_LT(h, 1.0f);
                const Rgba back = Rgba::HSVToRGB(h, s, v);
                EXPECT_TRUE(Vec3Near({back.r, back.g, back.b}, {r, g, b})) << r << g << b;
            }
        }
    }
    // A red with a trace of blue sits just below hue 1 and must not report 1 itself.
    float h, s, v;
    // The raw hue is about -1e-8 / 6, and adding 1 to that rounds to exactly 1 in float.
    Rgba::RGBToHSV({1, 0, 1e-8f, 1}, h, s, v);
    EXPECT_LT(h, 1.0f);
}

TEST(RgbaTest, Lerp) {
    EXPECT_EQ(Rgba::Lerp(Rgba::Black(), Rgba::White(), 2), Rgba::White());
    EXPECT_EQ(Rgba::Lerp(Rgba::Black(), Rgba::White(), -1), Rgba::Black());
    // Halves and quarters are exact in binary, so the blend can be compared without a tolerance.
    const Rgba mid = Rgba::Lerp(Rgba::Clear(), Rgba{1, 0.5f, 0, 1}, 0.5f);
    EXPECT_EQ(mid, (Rgba{0.5f, 0.25f, 0, 0.5f})) << "alpha blends too";
}

}  // namespace
}  // namespace platform
