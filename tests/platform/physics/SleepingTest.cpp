/*
 * Checks when a body falls asleep, what wakes it, and that contacts and trigger overlaps are still
 * reported while it sleeps. Resting supplies a world with a floor, a falling box and a recorder of
 * the box's events. The tests step that world, disturb or question the box, and read its sleep
 * state, position and event counts; the kinematic test builds its own scene with a lift and a
 * pusher. One world may exist at a time, so a Resting has to go out of scope before the next one
 * is made.
 */
#include "platform/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using physics_test::Ball;
using physics_test::Box;
using physics_test::ContactRecorder;

namespace {

// A box dropped a little above a floor, left to come to rest.
struct Resting {
    // Members initialize in declaration order, and each one below needs those above it: the floor
    // and box need the world, body needs the Rigidbody that Dropped() adds, and heard attaches to
    // the box.
    testing_support::TestWorld w;
    GameObject& floor = Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& box = Dropped();
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    ContactRecorder& heard = box.AddComponent<ContactRecorder>();

    GameObject& Dropped() {
        // The floor's top is at y = 0 and the box is 0.3 high, so it starts with its underside at
        // 0.2 and comes to rest with its centre at 0.15, the height the checks below use.
        GameObject& b = Box(w, "box", {0, 0.35f, 0}, {0.3f, 0.3f, 0.3f});
        b.AddComponent<Rigidbody>().SetMass(0.2f);
        return b;
    }
};

TEST(Sleeping, ALandedBoxSleepsWithinASecondAndKeepsItsContact) {
    Resting r;
    int frames = 0;
    // The cap of 60 steps lets a body that stays awake fail the check below instead of looping
    // forever.
    while (!r.body.IsSleeping() && frames < 60) {
        r.w.Step();
        ++frames;
    }
    EXPECT_TRUE(r.body.IsSleeping()) << "still awake after a second";
    EXPECT_EQ(r.heard.counts.contactBegin, 1);
    // Read once the box is asleep, so the later growth can only come from stays reported during
    // sleep.
    const int stays = r.heard.counts.contactStay;
    r.w.Step(120);
    EXPECT_TRUE(r.body.IsSleeping());
    EXPECT_EQ(r.heard.counts.contactEnd, 0) << "a resting pair does not end in its sleep";
    EXPECT_GT(r.heard.counts.contactStay, stays);
    EXPECT_NEAR(r.box.transform().position().y, 0.15f, 0.01f);
}

TEST(Sleeping, WhatWakesASleepingBody) {
    struct WakeCase {
        std::string name;
        std::function<void(Resting&)> disturb;
        // Checked a quarter of a second later, with the body awake: where it went.
        std::function<void(Resting&)> check;
    };
    // The checks read only the box's position, since one case destroys the floor.
    const std::vector<WakeCase> cases = {
        {"touched by a moving body",
         [](Resting& r) {
             GameObject& ball = Ball(r.w, "ball", {-1, 0.5f, 0});
             ball.GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
         },
         [](Resting& r) { EXPECT_GT(r.box.transform().position().x, 0.05f); }},
        {"moved",
         [](Resting& r) {
             r.box.transform().SetPosition({0, 2, 0});
         },
         [](Resting& r) { EXPECT_LT(r.box.transform().position().y, 1.9f) << "it falls again"; }},
        {"given a velocity",
         [](Resting& r) {
             r.body.SetVelocity({0, 3, 0});
         },
         [](Resting& r) { EXPECT_GT(r.box.transform().position().y, 0.2f); }},
        {"its support disabled",
         [](Resting& r) { r.floor.GetComponent<BoxCollider>()->SetEnabled(false); },
         [](Resting& r) { EXPECT_LT(r.box.transform().position().y, 0.0f); }},
        {"its support destroyed", [](Resting& r) { r.w.world().Destroy(r.floor); },
         [](Resting& r) { EXPECT_LT(r.box.transform().position().y, 0.0f); }},
        {"its support moved away",
         [](Resting& r) {
             r.floor.transform().SetPosition({30, -0.5f, 0});
         },
         [](Resting& r) { EXPECT_LT(r.box.transform().position().y, 0.0f); }},
        {"its support lowered",
         [](Resting& r) {
             // The floor's top drops to -0.1, so the box should settle with its centre at -0.1 +
             // 0.15 = 0.05.
             r.floor.transform().SetPosition({0, -0.6f, 0});
         },
         [](Resting& r) { EXPECT_NEAR(r.box.transform().position().y, 0.05f, 0.01f); }},
        {"made kinematic and dynamic again",
         [](Resting& r) {
             r.body.SetKinematic(true);
             // The step between the two calls makes the world simulate the body as kinematic once,
             // rather than see only the final state.
             r.w.Step();
             r.body.SetKinematic(false);
         },
         [](Resting& r) { EXPECT_NEAR(r.box.transform().position().y, 0.15f, 0.01f); }},
        {"woken by hand", [](Resting& r) { r.body.WakeUp(); },
         [](Resting& r) { EXPECT_NEAR(r.box.transform().position().y, 0.15f, 0.01f); }},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Resting r;
        r.w.Step(90);
        // A box that is still awake would make the wake check below meaningless, so this stops the
        // whole test, remaining cases included.
        ASSERT_TRUE(r.body.IsSleeping());
        c.disturb(r);
        // Short enough that a box which is merely woken and lies still has not dozed off again
        // before the check.
        r.w.Step(14);
        EXPECT_FALSE(r.body.IsSleeping());
        c.check(r);
    }
}

TEST(Sleeping, PutToSleepByHandAndNeverWhenTheThresholdIsZero) {
    {
        Resting r;  // one world at a time
        r.body.SetVelocity({0, 0, 0.2f});
        r.w.Step();
        r.body.Sleep();
        EXPECT_TRUE(r.body.IsSleeping());
        // Exact equality: Sleep() has to clear both the sideways push and the speed gained by
        // falling, not just leave them small.
        EXPECT_EQ(r.body.velocity(), Vec3::Zero());
    }
    Resting awake;
    awake.body.SetSleepThreshold(0);
    awake.w.Step(180);
    EXPECT_FALSE(awake.body.IsSleeping());
    // With a zero threshold even an explicit Sleep() is expected to have no effect.
    awake.body.Sleep();
    EXPECT_FALSE(awake.body.IsSleeping());
}

TEST(Sleeping, ATriggerSeesASleepingBodyLeaveWhenItMovesAway) {
    Resting r;
    // The zone spans y from -0.5 to 1.5, so the box is inside it from the start. It reaches into
    // the floor too, but neither of those has a Rigidbody, and the expected count of 1 covers the
    // box alone.
    GameObject& zone = Box(r.w, "zone", {0, 0.5f, 0}, {2, 2, 2}, true);
    auto& zoneHeard = zone.AddComponent<ContactRecorder>();
    r.w.Step(90);
    ASSERT_TRUE(r.body.IsSleeping());
    EXPECT_EQ(zoneHeard.counts.overlapBegin, 1);
    EXPECT_EQ(r.heard.counts.overlapBegin, 1);
    zone.transform().SetPosition({0, 0.5f, 10});
    r.w.Step(2);
    EXPECT_EQ(zoneHeard.counts.overlapEnd, 1);
    EXPECT_EQ(r.heard.counts.overlapEnd, 1);
    EXPECT_TRUE(r.body.IsSleeping()) << "a trigger passing by leaves it asleep";
    zone.transform().SetPosition({0, 0.5f, 0});
    r.w.Step(2);
    EXPECT_EQ(zoneHeard.counts.overlapBegin, 2) << "and comes back to it";
    const int stays = zoneHeard.counts.overlapStay;
    r.w.Step(30);
    // An exact count: one stay per step, with no gap and no double report.
    EXPECT_EQ(zoneHeard.counts.overlapStay, stays + 30) << "both asleep, the overlap stays";
    zone.SetActive(false);
    r.w.Step();
    // The second end comes from deactivation, the first from moving the zone away; the box must
    // hear of it although it sleeps.
    EXPECT_EQ(r.heard.counts.overlapEnd, 2);
    zone.SetActive(true);
    r.w.Step();
    EXPECT_EQ(r.heard.counts.overlapBegin, 3);
    EXPECT_EQ(zoneHeard.counts.overlapBegin, 3) << "back in play around the sleeping body";
    EXPECT_TRUE(r.body.IsSleeping());
}

// A kinematic body that stands still sleeps like any other; moved again, it carries and
// pushes what it meets at the speed it moves, as an awake one does.
TEST(Sleeping, AKinematicBodyAtRestSleepsAndMovesWhatItMeetsWhenItMovesAgain) {
    testing_support::TestWorld w;
    GameObject& lift = Box(w, "lift", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& liftBody = lift.AddComponent<Rigidbody>();
    liftBody.SetKinematic(true);
    GameObject& box = Box(w, "box", {0, 0.35f, 0}, {0.3f, 0.3f, 0.3f});
    Rigidbody& boxBody = box.AddComponent<Rigidbody>();
    boxBody.SetMass(0.2f);
    GameObject& pusher = Box(w, "pusher", {-3, 0.5f, 0}, {0.2f, 1, 1});
    Rigidbody& pusherBody = pusher.AddComponent<Rigidbody>();
    pusherBody.SetKinematic(true);
    w.Step(90);
    ASSERT_TRUE(liftBody.IsSleeping());
    ASSERT_TRUE(pusherBody.IsSleeping());
    ASSERT_TRUE(boxBody.IsSleeping());

    // Up at 1 m/s for half a second: the box rides up with it.
    const float dt = w.clock().fixedDeltaTime;
    Vec3 at = lift.transform().position();
    for (int i = 0; i < 25; ++i) {
        // Advancing the target by speed times dt before each step is what gives the kinematic body
        // its speed of 1 m/s.
        at.y += 1.0f * dt;
        liftBody.MovePosition(at);
        w.Step();
    }
    EXPECT_FALSE(boxBody.IsSleeping());
    EXPECT_NEAR(box.transform().position().y, 0.15f + 25 * dt, 0.03f);
    EXPECT_NEAR(boxBody.velocity().y, 1, 0.1f);

    // Across at 2 m/s into the box: it is driven at the pusher's speed.
    w.Step(90);
    ASSERT_TRUE(pusherBody.IsSleeping());
    Vec3 p = pusher.transform().position();
    // This height is the lift's top, so the pusher's lower half passes through the lift while its
    // upper half reaches 0.5 above it, enough to meet the 0.3 high box squarely.
    p.y = at.y + 0.5f;
    // If 25 steps make half a second, 120 make 2.4 s: the pusher goes 4.8 m, from x = -3 to 1.8,
    // and the box stays on the lift, whose edge is at x = 5.
    for (int i = 0; i < 120; ++i) {
        p.x += 2.0f * dt;
        pusherBody.MovePosition(p);
        w.Step();
    }
    EXPECT_GT(box.transform().position().x, 0.5f);
    EXPECT_NEAR(boxBody.velocity().x, 2, 0.1f);
    EXPECT_FALSE(pusherBody.IsSleeping());
}

}  // namespace
