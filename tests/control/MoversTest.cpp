// The scenery movers' paths: the platform's bounce at ±6, the swing between markers and its
// stops, the eased rise, the spin per physics step and the waypoint run's segments.

#include "control/LerpMultipleWaypoints.h"
#include "control/MoveBetweenPoints.h"
#include "control/MoveUp.h"
#include "control/MovingPlatform.h"
#include "control/Rotate.h"
#include "flow/GameManager.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Speeds 0 and 0.5 ask for a random speed, while 4 and 15 are kept. Each platform then runs for
// thirty seconds while its x range and its turns are recorded.
TEST(MovingPlatform, ShuttlesBetweenSixEitherSideOfItsStart) {
    struct Row {
        float speed;
        bool random;  // drawn at start from 1 to 15
    };
    for (const Row row : {Row{0, true}, Row{0.5f, true}, Row{4, false}, Row{15, false}}) {
        SCOPED_TRACE(row.speed);
        testing_support::TestWorld tw(7);
        auto& platform = tw.Add<game::MovingPlatform>("Platform");
        platform.transform().SetPosition({10, 2, 5});
        platform.speed = row.speed;
        tw.Step();
        const float speed = std::fabs(platform.currentSpeed());
        if (row.random) {
            EXPECT_GE(speed, 1);
            EXPECT_LE(speed, 15);
        } else {
            EXPECT_EQ(speed, row.speed);
        }
        float low = 10, high = 10;
        int turns = 0;
        // Holds the direction since the last turn; the sign of currentSpeed is the way the
        // platform travels, so a product below zero means it has turned.
        float sign = platform.currentSpeed();
        // Even at the slowest draw, 1 unit per second, the platform needs 6 s to the first edge
        // and 12 s to the other, so 1800 frames, or 30 s, hold at least two turns.
        for (int i = 0; i < 60 * 30; ++i) {
            tw.Step();
            const Vec3 p = platform.transform().position();
            low = std::min(low, p.x);
            high = std::max(high, p.x);
            EXPECT_EQ(p.y, 2);
            EXPECT_EQ(p.z, 5);
            if (platform.currentSpeed() * sign < 0) ++turns, sign = platform.currentSpeed();
        }
        // Exact equality, since the turn happens on the edge itself: 10 − 6 = 4 and 10 + 6 = 16.
        // An overshoot before turning would widen the range.
        EXPECT_EQ(low, 4);
        EXPECT_EQ(high, 16);
        EXPECT_GE(turns, 2);
    }
}

// On a kinematic body the platform moves once per physics step and carries a crate standing
// on it; interpolated, it is also seen moving in every frame, never more than a step behind.
TEST(MovingPlatform, OnAKinematicBodyItCarriesWhatStandsOnItAndInterpolatesSmoothly) {
    for (const bool interpolate : {true, false}) {
        SCOPED_TRACE(interpolate);
        testing_support::TestWorld tw(7);
        tw.clock().fixedDeltaTime = 0.02f;  // frames of 1/60 s: one frame in six has no step
        GameObject& deck = tw.Create("Platform");
        deck.transform().SetPosition({0, 0, 0});
        // The deck's top is at 0.25, and the crate, 1 high and centred at 0.75, starts with its
        // underside exactly there, so it has no drop to settle.
        deck.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
        auto& body = deck.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        body.SetInterpolate(interpolate);
        auto& platform = deck.AddComponent<game::MovingPlatform>();
        platform.speed = 3;
        GameObject& crate = tw.Create("Crate");
        crate.transform().SetPosition({0, 0.75f, 0});
        crate.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        crate.AddComponent<Rigidbody>().SetFreezeRotation(true);
        tw.Step(2);
        const float direction = platform.currentSpeed() > 0 ? 1.0f : -1.0f;
        int stalled = 0;
        float shown = deck.transform().position().x;
        for (int frame = 0; frame < 60; ++frame) {  // one second: 3 units, no turn yet
            tw.Step();
            const float x = deck.transform().position().x;
            // At 50 steps and 60 frames a second about ten of the 60 frames get no step, and
            // without interpolation the deck is drawn where it was.
            stalled += x == shown;
            shown = x;
            EXPECT_LE(std::fabs(body.position().x - x), 3 * 0.02f + 1e-4f);
        }
        EXPECT_EQ(stalled > 0, !interpolate) << stalled << " frames without motion";
        // Dragged along by friction (0.5 on each side), still slower than the 3 units it rode.
        EXPECT_GT(crate.transform().position().x * direction, 1) << "carried along";
        EXPECT_NEAR(crate.transform().position().y, 0.75f, 0.05f) << "standing on it";
    }
}
// At 0.5 the swing covers half the gap between the markers each second, so one way takes 120
// frames: from −3 it passes 0 at frame 60, turns at 3 at frame 120 and is back at frame 240.
TEST(MoveBetweenPoints, SwingsBetweenTheMarkersAndStopsForGood) {
    testing_support::TestWorld tw;
    GameObject& left = tw.Create("Left");
    left.transform().SetPosition({-3, 1, 0});
    GameObject& right = tw.Create("Right");
    right.transform().SetPosition({3, 1, 0});
    auto& swing = tw.Add<game::MoveBetweenPoints>("Swing");
    swing.moveSpeed = 0.5f;
    swing.leftBoundary = left.transform();
    swing.rightBoundary = right.transform();
    swing.stopLayer = LayerMask::Of(9);
    const Transform& at = swing.transform();
    struct Row {
        int frame;
        float x;
    };
    int frame = 0;
    for (const Row r :
         {Row{1, -3 + 6 * 0.5f / 60}, Row{60, 0}, Row{120, 3}, Row{180, 0}, Row{240, -3}}) {
        tw.Step(r.frame - frame);
        frame = r.frame;
        EXPECT_NEAR(at.position().x, r.x, 1e-3f) << "frame " << r.frame;
    }

    // A contact with something off the stop layers changes nothing; one on them stops it.
    Collision other;
    other.layer = 3;
    swing.onContactBegin(other);
    tw.Step(30);
    // From −3 at frame 240 it moves 6 × 0.5 / 60 = 0.05 units a frame, so 30 frames bring it to
    // −1.5.
    EXPECT_NEAR(at.position().x, -1.5f, 1e-3f);
    other.layer = 9;
    swing.onContactBegin(other);
    tw.Step();
    const Vec3 stopped = at.position();
    // A swing still running would be on its way back near 1.5 after these 120 frames, so an equal
    // position cannot come about by chance.
    tw.Step(120);
    EXPECT_EQ(at.position(), stopped);
}

TEST(MoveBetweenPoints, AWonLevelStopsItWhereItIs) {
    testing_support::TestWorld tw;
    GameObject& left = tw.Create("Left");
    GameObject& right = tw.Create("Right");
    right.transform().SetPosition({0, 0, 8});
    auto& swing = tw.Add<game::MoveBetweenPoints>("Swing");
    swing.leftBoundary = left.transform();
    swing.rightBoundary = right.transform();
    // A random start leaves the position at the win unknown, so the test compares the swing with
    // itself 60 frames later.
    swing.randomStart = true;
    const Transform& at = swing.transform();  // the component itself is gone after the win
    tw.Step(10);
    game::GameManager::OnLevelWin.Raise();
    tw.Step();
    const Vec3 stopped = at.position();
    tw.Step(60);
    EXPECT_EQ(at.position(), stopped);
}

// Each frame adds the remaining gap times the frame time: the first gives 2 / 60 ≈ 0.0333 and the
// second (2 − 0.0333) / 60 ≈ 0.0328, so the steps shrink towards the top.
TEST(MoveUp, ClosesAShareOfTheGapEachFrameAndStopsAtTheTop) {
    testing_support::TestWorld tw;
    GameObject& o = tw.Create("Pillar");
    o.transform().SetPosition({1, 0, 0});
    auto& rise = o.AddComponent<game::MoveUp>();
    rise.dy = 2;
    tw.Step();
    EXPECT_NEAR(o.transform().position().y, 2.0f / 60, 1e-5f);
    tw.Step();
    EXPECT_NEAR(o.transform().position().y, 2.0f / 60 + (2 - 2.0f / 60) / 60, 1e-5f);
    EXPECT_EQ(o.transform().position().x, 1);

    // Set at the top it is left alone; activated again it rises from where it then is.
    o.transform().SetPosition({1, 2, 0});
    tw.Step(5);
    EXPECT_EQ(o.transform().position().y, 2);
    // Switching off and on sets a new top dy above the present height, here 2 + 2 = 4, so the
    // first frame rises 2 / 60 again.
    o.SetActive(false);
    o.SetActive(true);
    tw.Step();
    EXPECT_NEAR(o.transform().position().y, 2 + 2.0f / 60, 1e-5f);
}

TEST(Rotate, SpinsItsRatePerPhysicsStep) {
    struct Row {
        const char* name;
        Vec3 direction;
        float speed;
        bool fixOneAxis, optionTwo;
        Quat start;
        Vec3 perStep;  // Euler degrees added each step of 1/60 s
    };
    // In the first two rows a step turns direction × speed / 60 degrees, as 90 × 2 / 60 = 3. The
    // upright rows leave the direction zero and turn by speed alone, 30 / 60 = 0.5 about y.
    const Row rows[] = {
        {"about the local y", {0, 90, 0}, 2, false, false, Quat::Identity(), {0, 3, 0}},
        {"about the local x", {45, 0, 0}, 1, false, false, Quat::Identity(), {0.75f, 0, 0}},
        {"upright only, local", {}, 30, true, true, Quat::Euler(0, 10, 0), {0, 0.5f, 0}},
        {"upright only, world", {}, 30, true, false, Quat::Euler(0, 10, 0), {0, 0.5f, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testing_support::TestWorld tw;
        PhysicsWorld::Of(tw.world());
        auto& spin = tw.Add<game::Rotate>("Spinner");
        spin.directionVector = r.direction;
        spin.speed = r.speed;
        spin.fixOneAxis = r.fixOneAxis;
        spin.optionTwo = r.optionTwo;
        spin.transform().SetRotation(r.start);
        // A frame need not hold exactly one physics step, so the expected turn is built from the
        // steps counted and not from the 12 frames.
        const int64_t s0 = PhysicsWorld::Of(tw.world()).stepCount();
        tw.Step(12);
        const auto steps = static_cast<float>(PhysicsWorld::Of(tw.world()).stepCount() - s0);
        ASSERT_GT(steps, 0);
        const Quat expected = r.start * Quat::Euler(r.perStep * steps);
        EXPECT_LT(Quat::Angle(spin.transform().rotation(), expected), 1e-2f);
    }
}

TEST(Rotate, UprightModesDropATilt) {
    testing_support::TestWorld tw;
    PhysicsWorld::Of(tw.world());
    auto& spin = tw.Add<game::Rotate>("Spinner");
    spin.fixOneAxis = true;
    // At speed 0 nothing spins, so the change is the tilt alone: the 20 degrees about x go and the
    // heading of 40 about y stays.
    spin.speed = 0;
    spin.transform().SetRotation(Quat::Euler(20, 40, 0));
    tw.Step(3);
    EXPECT_LT(Quat::Angle(spin.transform().rotation(), Quat::Euler(0, 40, 0)), 1e-2f);
}

// The run sits on one object and moves the transform of another. Both belong to the test world, so
// the pointers are valid only while tw lives.
class WaypointRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run = &tw.Add<game::LerpMultipleWaypoints>("Run");
        moved = &tw.Create("Moved").transform();
    }
    void Play() {
        // The cap of 600 frames lets a run that never ends fail the check after it instead of
        // hanging the test.
        for (int i = 0; i < 600 && run->moving; ++i) tw.Step();
    }
    testing_support::TestWorld tw;
    game::LerpMultipleWaypoints* run = nullptr;
    Transform* moved = nullptr;
};

TEST_F(WaypointRunTest, RunsNMinusOneSegmentsEndingBackAtTheFirstPoint) {
    EXPECT_EQ(game::LerpMultipleWaypoints::Instance.get(), run);
    const std::vector<Vec3> points = {{0, 0, 0}, {0, 0, 6}, {6, 0, 6}, {6, 0, 0}};
    run->MoveThroughWaypoints(points, 6, moved);
    ASSERT_TRUE(run->moving);
    // Ignored during a run.
    run->MoveThroughWaypoints({{9, 9, 9}, {8, 8, 8}}, 1, moved);
    std::vector<Vec3> seen;
    float furthestZ = 0;
    int frames = 0;
    while (run->moving && frames++ < 600) {
        tw.Step();
        furthestZ = std::max(furthestZ, moved->position().z);
        // Taken once, in the first frame of segment 2, which is where B→C was cut: 90 % of 6 is x
        // = 5.4.
        if (run->segment() == 2 && seen.empty()) seen.push_back(moved->position());
    }
    EXPECT_FALSE(run->moving);
    EXPECT_EQ(run->segment(), 3);
    // A→B and B→C, each cut at 90 %; C→A (the modulus is n − 1); D is never a target.
    EXPECT_NEAR(furthestZ, 6, 0.15f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen[0].x, 6 * 0.9f, 0.15f) << "switched at 90 % of B→C";
    EXPECT_NEAR(moved->position().x, 6 * 0.1f, 0.2f) << "the last segment heads back to A";
    EXPECT_NEAR(moved->position().z, 6 * 0.1f, 0.2f);
    EXPECT_GT(frames, 2 * 60);  // three segments of about 6 / 6 × 0.9 seconds each
    EXPECT_LT(frames, 4 * 60);
}

TEST_F(WaypointRunTest, ALoopingRunGoesRoundItsCircuitUntilSwitchedOff) {
    run->loop = true;
    // The last point repeats the first and closes a triangle with sides of 6, 6 and about 8.5. Cut
    // at 90 % and run at 12 units a second they take about 1.5 s, so ten seconds hold some six
    // passes.
    run->MoveThroughWaypoints({{0, 0, 0}, {0, 0, 6}, {6, 0, 6}, {0, 0, 0}}, 12, moved);
    float furthestZ = 0;
    int passes = 0;  // times it came near the far corner
    bool wasFar = false;
    for (int i = 0; i < 600; ++i) {
        tw.Step();
        furthestZ = std::max(furthestZ, moved->position().z);
        const bool far = moved->position().x > 5;
        // Counts the entry into x > 5, so the several frames spent near the corner make one pass.
        passes += far && !wasFar ? 1 : 0;
        wasFar = far;
    }
    EXPECT_TRUE(run->moving);
    EXPECT_GE(passes, 3) << "ten seconds of a circuit under two seconds long";
    EXPECT_LT(run->segment(), 3);
    run->gameObject().SetActive(false);
    EXPECT_FALSE(run->moving);
}

TEST_F(WaypointRunTest, ShortListsRunWhatTheyHoldAndBadRunsAreRefusedQuietly) {
    std::vector<std::string> lines;
    // The sink refers to the local list, so it has to come off before the test returns.
    Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    moved->SetPosition({3, 0, 0});
    // One point: no segment, so the run is over as it starts and nothing moves.
    run->MoveThroughWaypoints({{0, 0, 0}}, 5, moved);
    EXPECT_FALSE(run->moving);
    tw.Step(5);
    EXPECT_EQ(moved->position(), (Vec3{3, 0, 0}));
    run->MoveThroughWaypoints({}, 5, moved);
    run->MoveThroughWaypoints({{0, 0, 0}, {0, 0, 5}}, 0, moved);
    run->MoveThroughWaypoints({{0, 0, 0}, {0, 0, 5}}, 5, nullptr);
    EXPECT_FALSE(run->moving);
    Log::SetSink(nullptr);
    // The message is evaluated only when the check fails, which is when front() has an entry to
    // return.
    EXPECT_TRUE(lines.empty()) << lines.front();

    run->MoveThroughWaypoints({{0, 0, 0}, {0, 0, 5}}, 5, moved);
    Play();
    EXPECT_FALSE(run->moving);
    EXPECT_EQ(run->segment(), 1);
    EXPECT_NEAR(moved->position().z, 4.5f, 0.15f);

    // Two points at one place: the segment is done at once, with nothing divided by zero.
    run->MoveThroughWaypoints({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 5, moved);
    Play();
    EXPECT_FALSE(run->moving);
    // A division by the zero distance would leave NaN in the position, and NaN is not finite.
    EXPECT_TRUE(std::isfinite(moved->position().x));
}

TEST_F(WaypointRunTest, ARunCutShortByADeactivationLeavesTheMoverFreeForTheNext) {
    run->MoveThroughWaypoints({{0, 0, 0}, {0, 0, 6}, {6, 0, 6}}, 6, moved);
    tw.Step(10);
    ASSERT_TRUE(run->moving);
    run->gameObject().SetActive(false);
    tw.Step();
    run->gameObject().SetActive(true);
    // The cut run lay at y = 0 and this one at y = 5, so the final height tells which of them
    // moved the object.
    run->MoveThroughWaypoints({{0, 5, 0}, {0, 5, 5}}, 5, moved);
    ASSERT_TRUE(run->moving) << "the cut run no longer holds the mover";
    Play();
    EXPECT_NEAR(moved->position().y, 5, 1e-4f);
    EXPECT_NEAR(moved->position().z, 4.5f, 0.15f);
}

}  // namespace
