/*
 * Checks the maths, physics, input, settings and routine helpers against hand-worked numbers or
 * against a body simulated in a real world. A test that needs frames, gravity or random draws
 * builds its own TestWorld, which resets the statics and seeds the random source, so results
 * repeat and do not leak into the next test. Inputs and routines only show their effect after the
 * world is stepped, so each check depends on the steps before it. The shuffle test needs no world:
 * ScriptedBytes replaces the byte source for its first two cases, and the last runs on the
 * system's bytes.
 */
#include "platform/content/LayerMask.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/DataFolder.h"
#include "platform/services/StoredSettings.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"
#include "utils/ZarvGamesUtils.h"
#include "utils/ZarvUtils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <numeric>
#include <set>

using namespace platform;
using ZarvGames::Utils::ZarvGamesUtils;
using ZarvGames::Utils::ZarvUtils;

namespace utils_test {

// The gaps between the values matter: a random draw that used positions 0 to 2 as values would
// give numbers that are not suits.
enum class Suit { Clubs = 1, Hearts = 5, Spades = 9 };
// Kept in Suit's own namespace so that an unqualified call with a Suit finds it by
// argument-dependent lookup. The pairs must match the enum by hand.
EnumNames DescribeEnum(Suit) {
    return {{"Clubs", 1}, {"Hearts", 5}, {"Spades", 9}};
}

}  // namespace utils_test

namespace {

void ExpectVec(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(ZarvGamesUtils, CurvesAndLayersAgainstHandWorkedValues) {
    EXPECT_EQ(ZarvGamesUtils::LayermaskToLayer({1u << 8}), 8);
    // With several bits set the highest one wins: bits 3 and 8 give 8.
    EXPECT_EQ(ZarvGamesUtils::LayermaskToLayer({1u << 3 | 1u << 8}), 8);
    EXPECT_EQ(ZarvGamesUtils::LayermaskToLayer({0}), -1);
    EXPECT_EQ(ZarvGamesUtils::LayermaskToLayer({1u << 31 | 1u}), -1) << "reads as negative";

    // Angles are in degrees, start at +y and turn towards +x: 0 with radius 2 gives (0, 2), and 90
    // moves the centre (1, 1) to (2, 1). The centre's z is kept.
    ExpectVec(ZarvGamesUtils::Circle(0, {0, 0, 0}, 2), {0, 2, 0});
    ExpectVec(ZarvGamesUtils::Circle(90, {1, 1, 5}, 1), {2, 1, 5});

    const Vec3 a{0, 1, 0}, b{4, 1, 8};
    // Halfway, the line is at (2, 1, 4) and the arch adds 4*2*0.5 - 4*2*0.25 = 2, so y is 3. At 0
    // and 1 the arch adds nothing.
    ExpectVec(ZarvGamesUtils::Parabola(a, b, 2, 0.5f), {2, 3, 4});
    ExpectVec(ZarvGamesUtils::Parabola(a, b, 2, 0), a);
    ExpectVec(ZarvGamesUtils::Parabola(a, b, 2, 1), b);
    // Past the end the line stays at `end` while the arch keeps going: 4*2*1.5 - 4*2*2.25.
    ExpectVec(ZarvGamesUtils::Parabola(a, b, 2, 1.5f), {4, 1 - 6, 8});

    EXPECT_FLOAT_EQ(ZarvGamesUtils::DampedSineWave(0, 3, 7, 0), 1);
    EXPECT_NEAR(ZarvGamesUtils::DampedSineWave(1, 1, 0, 0), std::exp(-1.0f), 1e-6f);
    // The second argument is the velocity and the third the position: 2 * (1, 2, 3) + (1, 0, 0) =
    // (3, 4, 6).
    ExpectVec(ZarvGamesUtils::FutureRigidbodyPosition(2, {1, 2, 3}, {1, 0, 0}), {3, 4, 6});
}

// Where a shot fired with velocity v from p0 is once it has covered the horizontal distance
// to the target, under gravity g and no drag.
float HeightAtTarget(Vec3 p0, Vec3 v, Vec3 target, float g) {
    const float horizontal = std::hypot(target.x - p0.x, target.z - p0.z);
    // Without drag the horizontal speed is constant, so distance over speed is the flight time.
    // The shot must not be vertical, or this divides by zero.
    const float t = horizontal / std::hypot(v.x, v.z);
    return p0.y + v.y * t - 0.5f * g * t * t;
}

TEST(ZarvGamesUtils, BallisticVelocityLandsOnItsTargetUnderTheScenesGravity) {
    testing_support::TestWorld tw;
    Physics::SetGravity({0, -9.81f, 0});
    const Vec3 v = ZarvGamesUtils::BallisticVel({10, 0, 0}, 45);
    // On level ground at 45 degrees the range is v * v / g, so 10 units need v * v = 10 * 9.81 =
    // 98.1.
    EXPECT_NEAR(v.Magnitude(), std::sqrt(98.1f), 1e-3f);
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "45 degrees up towards +x";
    EXPECT_NEAR(v.z, 0, 1e-6f);

    struct Case {
        Vec3 from, to;
        float angle, gravity;
    } cases[] = {{{0, 0, 0}, {10, 0, 0}, 45, 9.81f},
                 {{1, 2, 3}, {-4, 5, 12}, 60, 9.81f},  // up a ledge
                 {{0, 6, 0}, {3, 0, -7}, 30, 20},      // down, stronger gravity
                 {{0, 0, 0}, {0, 1, 9}, 70, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // BallisticVel is not passed the gravity, so it must be set in the scene before each shot
        // is computed.
        Physics::SetGravity({0, -c.gravity, 0});
        const Vec3 shot = ZarvGamesUtils::BallisticVel(c.from, c.to, c.angle);
        EXPECT_NEAR(HeightAtTarget(c.from, shot, c.to, c.gravity), c.to.y, 1e-3f);
        // Many pairs of speed and angle pass through the same target, so the launch angle is
        // checked as well as the height.
        const float elevation =
            std::atan2(shot.y, std::hypot(shot.x, shot.z)) / ZarvGamesUtils::kDeg2Rad;
        EXPECT_NEAR(elevation, c.angle, 1e-2f);
    }
}

TEST(ZarvGamesUtils, PlotFollowsTheFlightOfASimulatedBody) {
    testing_support::TestWorld tw;
    PhysicsWorld& physics = PhysicsWorld::Current();
    // A copy is changed and handed back whole, so the other settings keep their values.
    PhysicsSettings settings = physics.settings();
    settings.solverIterations = 1;  // samples one fixed step apart, like the body's own steps
    physics.Configure(settings);
    Physics::SetGravity({0, -9.81f, 0});
    GameObject& ball = tw.Create("Ball");
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    const Vec3 start{0, 50, 0}, launch{4, 12, 1};
    body.SetVelocity(launch);

    auto& utils = tw.Add<ZarvGamesUtils>("Utils");
    // Three samples in each of two runs: indices 0 to 2 are the first run, 3 to 5 the second.
    const std::vector<Vec3> plot = utils.Plot(body, start, launch, 3, 2);
    ASSERT_EQ(plot.size(), 6u);

    std::vector<Vec3> flight{start};
    for (int step = 0; step < 300; ++step) {
        tw.Step(1);
        // The ball was never moved to start, so its position is only the offset flown, and start
        // is added to compare it with the plot.
        flight.push_back(ball.transform().position() + start);
    }
    // Each sample lies on the body's path: the height where the body had the same x.
    for (size_t i = 0; i < plot.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = plot[i];
        // Finds the first flight point at or beyond the sample's x. This works because x keeps
        // growing at launch.x. The two asserts below guarantee a point on both sides before they
        // are read.
        auto after =
            std::find_if(flight.begin(), flight.end(), [&](const Vec3& f) { return f.x >= p.x; });
        ASSERT_NE(after, flight.end());
        ASSERT_NE(after, flight.begin());
        const Vec3 a = *(after - 1), b = *after;
        // Linear interpolation between the two frames around the sample gives the body's height at
        // exactly that x.
        const float y = a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
        EXPECT_NEAR(p.y, y, 0.05f);
    }
    // Two runs of consecutive substeps with a stretch of at least 40 unrecorded ones between.
    const float stepX = launch.x * Time::fixedDeltaTime();
    EXPECT_NEAR(plot[1].x - plot[0].x, stepX, 1e-3f);
    EXPECT_NEAR(plot[2].x - plot[1].x, stepX, 1e-3f);
    // Indices 2 and 3 straddle the unrecorded stretch between the runs. At 1/60 s a step is 4/60,
    // about 0.067, so the gap is at least about 2.67.
    EXPECT_GE(plot[3].x - plot[2].x, 40 * stepX);
    EXPECT_NEAR(plot[5].x - plot[4].x, stepX, 1e-3f);
}

// With drag and the solver iterations the game ships (content/project.json), each substep is
// one fixed step over that many iterations, and drag takes its share of the step's motion.
TEST(ZarvGamesUtils, PlotWithDragStepsByTheShippedSolverIterations) {
    std::ifstream in(std::string(SKIPPERHOP_SOURCE_CONTENT_DIR) + "/project.json");
    const nlohmann::json project = nlohmann::json::parse(in, nullptr, false);
    const int iterations = project["physics"]["solverIterations"].get<int>();
    ASSERT_GT(iterations, 1) << "a shipped count of 1 would not tell the step from a substep";

    testing_support::TestWorld tw(3);
    PhysicsWorld& physics = PhysicsWorld::Current();
    PhysicsSettings settings = physics.settings();
    settings.solverIterations = iterations;
    physics.Configure(settings);
    Physics::SetGravity({0, -10, 0});
    GameObject& ball = tw.Create("Ball");
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.SetDrag(2);
    auto& utils = tw.Add<ZarvGamesUtils>("Utils");
    const std::vector<Vec3> plot = utils.Plot(body, {0, 0, 0}, {6, 0, 0}, 3, 1);
    ASSERT_EQ(plot.size(), 3u);

    const float ts = Time::fixedDeltaTime() / static_cast<float>(iterations);
    // Drag 2 leaves the fraction 1 - 2 * ts of the motion after each substep.
    const float k = 1 - ts * 2;
    const Vec3 gA{0, -10 * ts * ts, 0};
    // Differences between neighbouring samples are the motion of one substep, so the unknown
    // number of skipped substeps drops out of the two checks below.
    const Vec3 m1 = plot[1] - plot[0], m2 = plot[2] - plot[1];
    EXPECT_NEAR(m2.x, m1.x * k, 1e-7f);
    // Gravity is added before drag is applied, so the fresh gravity is slowed too. On x there is
    // no gravity and only k remains.
    EXPECT_NEAR(m2.y, (m1.y + gA.y) * k, 1e-7f);
    // Before the run, 40 to 79 unrecorded substeps, each slowing the body by k.
    EXPECT_LT(m1.x, 6 * ts * std::pow(k, 41) + 1e-7f);
    // The number of skipped substeps varies, so m1.x is held between bounds: 40 skipped slow it 41
    // times, 79 slow it 80 times. As k is below 1, the larger power is the lower bound.
    EXPECT_GT(m1.x, 6 * ts * std::pow(k, 80) - 1e-7f);
}

TEST(ZarvGamesUtils, PointerMovementOnlyWhileHeld) {
    testing_support::TestWorld tw;
    tw.Step();
    EXPECT_EQ(ZarvGamesUtils::GetMouseInput(), (std::array<float, 2>{0, 0}));
    tw.PointerDown({100, 100});
    // The press gets its own frame, so the next frame's change is purely the move: 130 - 100 = 30
    // and 90 - 100 = -10.
    tw.Step();
    tw.PointerMove({130, 90});
    tw.Step();
    EXPECT_EQ(ZarvGamesUtils::GetMouseInput(), (std::array<float, 2>{30, -10}));
    EXPECT_EQ(ZarvGamesUtils::GetMouseInputVector2(), (Vec2{30, -10}));
    tw.PointerUp();
    tw.Step();
    tw.Step();
    EXPECT_EQ(ZarvGamesUtils::GetMouseInput(), (std::array<float, 2>{0, 0}));
}

TEST(ZarvGamesUtils, StoredSettingHelpersKeepTheFirstValue) {
    // Declared before the world, so the folder is destroyed after it.
    testing_support::TempFolder data;
    DataFolder::SetPersistent(data.path());
    testing_support::TestWorld tw;
    EXPECT_EQ(ZarvGamesUtils::GetIntPlayerPref("runs", 5), 5);
    // The first call stored its default 5, so the new default 9 is ignored.
    EXPECT_EQ(ZarvGamesUtils::GetIntPlayerPref("runs", 9), 5);
    EXPECT_FLOAT_EQ(ZarvGamesUtils::GetFloatPlayerPref("speed", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(ZarvGamesUtils::GetFloatPlayerPref("speed", 3), 1.5f);
}

TEST(ZarvGamesUtils, RandomEnumValueDrawsEveryDefinedValueAndNothingElse) {
    testing_support::TestWorld tw(7);
    std::set<int> seen;
    // With even draws, 200 tries would miss one of three values with a chance far below one in a
    // billion, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 200; ++i)
        seen.insert(static_cast<int>(ZarvGamesUtils::RandomEnumValue<utils_test::Suit>()));
    EXPECT_EQ(seen, (std::set<int>{1, 5, 9}));
}

TEST(ZarvGamesUtils, BumpPopsTheScaleAndSettlesExactlyOnItsBase) {
    testing_support::TestWorld tw;
    GameObject& obj = tw.Create("Coin");
    obj.transform().SetLocalScale({2, 1, 1});
    auto& utils = obj.AddComponent<ZarvGamesUtils>();
    utils.StartRoutine(ZarvGamesUtils::Bump(1.5f, obj.transform(), 4, 0.1f));
    // Three frames are 0.05 s, half of the 0.1 s delay.
    tw.Step(3);
    EXPECT_EQ(obj.transform().localScale().x, 2) << "waits out its delay";
    float peak = 0;
    for (int i = 0; i < 120; ++i) {
        tw.Step();
        peak = std::max(peak, obj.transform().localScale().x);
    }
    // The peak is relative to the base scale: 2 * 1.5 = 3, with a small overshoot allowed.
    EXPECT_GE(peak, 3);
    EXPECT_LT(peak, 3.2f);
    // Compared exactly, so that repeated pops cannot let the scale drift.
    EXPECT_EQ(obj.transform().localScale(), (Vec3{2, 1, 1}));
}

TEST(ZarvGamesUtils, APopWhoseObjectIsDestroyedMidPopEnds) {
    // The routine runs on the utilities' object, not the popped one: a destroyed coin must
    // end the pop, not leave it reading a freed transform.
    testing_support::TestWorld tw;
    auto& utils = tw.Add<ZarvGamesUtils>("Utils");
    GameObject& coin = tw.Create("Coin");
    utils.StartRoutine(ZarvGamesUtils::Bump(1.5f, coin.transform(), 4, 0));
    tw.Step(3);
    EXPECT_GT(coin.transform().localScale().x, 1) << "the pop is under way";
    tw.world().Destroy(coin);
    tw.Step(60);
    EXPECT_EQ(tw.world().Find("Coin"), nullptr);
    // The routine's host is still alive, so it was not the host's removal that ended the pop.
    EXPECT_EQ(tw.world().Find("Utils"), &utils.gameObject());
}

TEST(ZarvGamesUtils, ASecondInstanceRemovesItself) {
    testing_support::TestWorld tw;
    auto& first = tw.Add<ZarvGamesUtils>("First");
    tw.Add<ZarvGamesUtils>("Second");
    // The duplicate is looked for only after a frame has run. The first instance must stay the
    // registered one.
    tw.Step();
    EXPECT_EQ(ZarvGamesUtils::Instance.get(), &first);
    EXPECT_EQ(tw.world().Find("Second"), nullptr);
}

// Feeds the shuffle a fixed list of bytes for as long as it lives. The installed source captures
// this object's address, so it must stay in place, and only one should exist at a time.
class ScriptedBytes {
  public:
    explicit ScriptedBytes(std::deque<uint8_t> bytes) : bytes_(std::move(bytes)) {
        ZarvUtils::SetByteSource([this] {
            ++drawn;
            // An exhausted script yields 0, and that draw is still counted.
            const uint8_t b = bytes_.empty() ? 0 : bytes_.front();
            if (!bytes_.empty()) bytes_.pop_front();
            return b;
        });
    }
    // Clears the source before the object it points to is gone; later shuffles use the system's
    // bytes again.
    ~ScriptedBytes() { ZarvUtils::SetByteSource(nullptr); }
    int drawn = 0;

  private:
    std::deque<uint8_t> bytes_;
};

TEST(ZarvUtils, ShufflesArePermutationsFromRandomBytesWithTheTopRemainderRedrawn) {
    {
        // n = 3 accepts bytes below 3 * 85 = 255: 255 is drawn again. Then k = b mod n.
        ScriptedBytes bytes({255, 4, 7});
        std::vector<int> list{10, 20, 30};
        ZarvUtils::Shuffle(list);
        // n=3: b=4, k=1, swap [1] and [2] -> 10 30 20; n=2: b=7, k=1, swap [1] and [1].
        EXPECT_EQ(list, (std::vector<int>{10, 30, 20}));
        // Two swaps need two bytes, and the rejected 255 makes three.
        EXPECT_EQ(bytes.drawn, 3);
    }
    {
        ScriptedBytes bytes({});
        std::vector<int> one{1}, none;
        ZarvUtils::Shuffle(one);
        ZarvUtils::Shuffle(none);
        EXPECT_EQ(one, std::vector<int>{1});
        // Lists of one or no elements have nothing to swap and must not draw a byte.
        EXPECT_EQ(bytes.drawn, 0);
    }
    // From the system's bytes: arrays and lists, short and longer than one byte can index.
    for (size_t n : {2u, 17u, 300u}) {
        std::vector<int> list(n);
        std::iota(list.begin(), list.end(), 0);
        std::vector<int> array = list;
        ZarvUtils::Shuffle(list);
        ZarvUtils::Shuffle(std::span<int>(array));
        for (std::vector<int>* v : {&list, &array}) {
            // Sorting a copy and comparing it with 0 to n - 1 shows that no element was lost or
            // doubled, whatever order the random bytes gave. 300 elements exceed the 256 values of
            // one byte.
            std::vector<int> sorted = *v;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> expected(n);
            std::iota(expected.begin(), expected.end(), 0);
            EXPECT_EQ(sorted, expected) << n;
        }
    }
}

}  // namespace
