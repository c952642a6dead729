/*
 * Checks the seeded generator and the secure byte source through exact sequences, range bounds,
 * the mapping from raw bits to floats and points in the unit ball. Apart from one use of the
 * shared Random::Global(), which is left seeded and advanced, the generator tests own local
 * instances with fixed seeds, so their draws and statistical limits come out the same on each run.
 * The secure source takes no seed, so its tests assert only loose properties that random bytes
 * miss with negligible probability.
 */
#include "platform/services/Random.h"
#include "platform/services/SecureRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace platform {
namespace {

// Replays and shared seeds depend on these exact numbers; a change here breaks old replays.
TEST(RandomTest, SequenceIsFixedForASeed) {
    Random r(12345);
    const std::vector<uint32_t> expected = {0x89f4befd, 0x94e95a78, 0x7a8293bc, 0xf0f3ccf8};
    for (uint32_t value : expected) EXPECT_EQ(r.NextUInt32(), value);
}

TEST(RandomTest, SameSeedRepeatsAndDifferentSeedsDiffer) {
    // The three generators are drawn in turn, so equal output from a and b also shows that
    // instances share no state.
    Random a(7), b(7), c(8);
    std::vector<uint32_t> fromA, fromB, fromC;
    for (int i = 0; i < 16; ++i) {
        fromA.push_back(a.NextUInt32());
        fromB.push_back(b.NextUInt32());
        fromC.push_back(c.NextUInt32());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);

    // Reseeding the shared generator restarts its sequence.
    Random::Global().Seed(99);
    // The integer and the float draw must be repeated in the same order after reseeding, because
    // each one advances the state that the next starts from.
    const int32_t first = Random::Global().Range(0, 1 << 30);
    const float second = Random::Global().Value();
    Random::Global().Seed(99);
    EXPECT_EQ(Random::Global().Range(0, 1 << 30), first);
    EXPECT_EQ(Random::Global().Value(), second);
}

TEST(RandomTest, IntRangeExcludesUpperBound) {
    struct Case {
        int32_t min, max;
        int32_t expectLow, expectHigh;  // every value in [low, high] must turn up
    };
    const std::vector<Case> cases = {
        {0, 1, 0, 0},
        {-3, 3, -3, 2},
        {5, 5, 5, 5},  // empty range yields min
        {7, 3, 7, 7},  // reversed range yields min
        {std::numeric_limits<int32_t>::max() - 2, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max() - 2, std::numeric_limits<int32_t>::max() - 1},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 2,
         std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1},
    };
    Random r(1);
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        // The widest case has six values, so 2000 draws leave a negligible chance of missing one.
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.expectLow) << c.min << ".." << c.max;
            ASSERT_LE(v, c.expectHigh) << c.min << ".." << c.max;
            seen.insert(v);
        }
        // With the bounds already asserted for each draw, the count alone proves full coverage:
        // for -3..3 it is 2 - (-3) + 1 = 6.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.expectHigh - c.expectLow + 1))
            << c.min << ".." << c.max;
    }

    // The widest range must not overflow and should reach both halves.
    bool negative = false, positive = false;
    // max - min is 2^32 - 1 here, which does not fit in int32_t.
    for (int i = 0; i < 200; ++i) {
        const int32_t v =
            r.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        ASSERT_LT(v, std::numeric_limits<int32_t>::max());
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // In the top 24 bits, as many as a float holds exactly, this input is 0xFFFFFE and the next
    // one is 1. They sit just inside the two ends and must not collapse onto them.
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(Random::UnitFromBits(0x00000100u), 0.0f);
    EXPECT_LT(Random::UnitFromBits(0x7FFFFFFFu), Random::UnitFromBits(0x80000000u));

    struct Case {
        float min, max;
    };
    const std::vector<Case> cases = {
        {0.1f, 0.3f}, {0.3f, 0.1f}, {-5.0f, 2.5f}, {-FLT_MAX, FLT_MAX}, {4.0f, 4.0f}};
    for (const Case& c : cases) {
        // Both ends are compared exactly. The plain form min + (max - min) * t would fail for
        // -FLT_MAX..FLT_MAX, where max - min overflows to infinity.
        EXPECT_EQ(Random::MapUnit(c.min, c.max, 0.0f), c.min);
        EXPECT_EQ(Random::MapUnit(c.min, c.max, 1.0f), c.max);
        const float mid = Random::MapUnit(c.min, c.max, 0.5f);
        EXPECT_GE(mid, std::min(c.min, c.max));
        EXPECT_LE(mid, std::max(c.min, c.max));
    }
}

TEST(RandomTest, FloatDrawsStayInsideTheirRange) {
    Random r(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Reversed float bounds must still give a value between them, whereas the integer overload
        // returns min.
        const float reversed = r.Range(5.0f, 2.0f);
        ASSERT_GE(reversed, 2.0f);
        ASSERT_LE(reversed, 5.0f);
    }
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, InsideUnitSphereFillsTheBall) {
    Random r(11);
    std::set<int> octants;
    int nearCentre = 0;
    for (int i = 0; i < 4000; ++i) {
        float x, y, z;
        r.InsideUnitSphere(x, y, z);
        const float lengthSquared = x * x + y * y + z * z;
        ASSERT_LE(lengthSquared, 1.0f);
        // 0.25 is half the radius squared, which avoids a square root.
        if (lengthSquared < 0.25f) ++nearCentre;
        // One bit per negative axis, as << binds tighter than |: x and z negative gives 1 | 0 | 4
        // = 5.
        octants.insert((x < 0) | (y < 0) << 1 | (z < 0) << 2);
    }
    EXPECT_EQ(octants.size(), 8u);
    // An eighth of a uniform ball's volume lies within half its radius.
    EXPECT_GT(nearCentre, 4000 / 8 / 2);
    // About 500 are expected, with limits of 250 and 1000. Points on the surface alone would give
    // 0, and a uniformly drawn radius about 2000.
    EXPECT_LT(nearCentre, 4000 / 8 * 2);
}

TEST(SecureRandomTest, FillsAndVaries) {
    std::vector<uint8_t> a(64 * 1024UL), b(32);
    ASSERT_TRUE(SecureBytes(a));
    ASSERT_TRUE(SecureBytes(b));
    std::set<uint8_t> distinct(a.begin(), a.end());
    // Each of the 256 byte values is expected about 256 times in 64 KiB.
    EXPECT_GT(distinct.size(), 200u);
    EXPECT_FALSE(std::equal(b.begin(), b.end(), a.begin()));
    // An empty request succeeds, since there is nothing to fill.
    EXPECT_TRUE(SecureBytes({}));

    std::set<uint32_t> values;
    for (int i = 0; i < 8; ++i) values.insert(SecureUInt32());
    EXPECT_GT(values.size(), 1u);
}

TEST(SecureRandomTest, DeviceFallbackReportsFailure) {
    std::vector<uint8_t> buffer(16, 0);
    EXPECT_TRUE(SecureBytesFromDevice(buffer, "/dev/urandom"));
    EXPECT_FALSE(SecureBytesFromDevice(buffer, "/nonexistent/random"));
    // /dev/null opens normally but reads as end of file at once, so opening the device is not
    // enough to count as success.
    EXPECT_FALSE(SecureBytesFromDevice(buffer, "/dev/null"));  // ends before filling
    EXPECT_FALSE(SecureBytesFromDevice(buffer, nullptr));
}

}  // namespace
}  // namespace platform
