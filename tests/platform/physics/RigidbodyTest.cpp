/*
 * Checks how rigidbodies move and how their poses reach the transforms: falling, kinematic
 * switching, velocity and drag, queued moves, teleports and interpolation. Frames last 1/60 s
 * while physics advances in fixed steps, so a frame may run no step; tests that need exact numbers
 * set the step length themselves. The last tests count the steps per stretch of frames and compare
 * two runs of a large pile bit for bit.
 */
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace platform;
using physics_test::Ball;
using physics_test::Box;

namespace {

TEST(RigidbodyTest, FallsLandsAndWritesItsPoseBack) {
    testing_support::TestWorld w;
    GameObject& ball = Ball(w, "ball", {0, 3, 0});
    Box(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
    w.Step(20);
    EXPECT_LT(ball.transform().position().y, 3.0f);
    // Still in the air after 20 frames, so the body must report a downward speed.
    EXPECT_LT(ball.GetComponent<Rigidbody>()->velocity().y, 0.0f);
    w.Step(120);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST(RigidbodyTest, KinematicSwitchAndGravityFlag) {
    testing_support::TestWorld w;
    GameObject& held = Ball(w, "held", {0, 5, 0}, true);
    GameObject& floating = Ball(w, "floating", {3, 5, 0});
    floating.GetComponent<Rigidbody>()->SetUseGravity(false);
    w.Step(30);
    // Exact equality is meant: neither a kinematic body nor one without gravity may drift at all.
    EXPECT_EQ(held.transform().position().y, 5.0f);
    EXPECT_EQ(floating.transform().position().y, 5.0f);
    held.GetComponent<Rigidbody>()->SetKinematic(false);
    w.Step(30);
    EXPECT_LT(held.transform().position().y, 4.0f);
    held.GetComponent<Rigidbody>()->SetKinematic(true);
    // Taken right after the switch, without a step. The body was falling fast, and none of that
    // motion may carry on.
    const float y = held.transform().position().y;
    w.Step(30);
    EXPECT_EQ(held.transform().position().y, y);
}

TEST(RigidbodyTest, VelocityChangeIgnoresMassAndDragSlowsIt) {
    testing_support::TestWorld w;
    std::vector<Rigidbody*> bodies;
    for (float mass : {1.0f, 10.0f}) {
        // The mass also sets the place, x = 3 and x = 30, which keeps the two balls from meeting.
        auto& rb = *Ball(w, "m" + std::to_string(mass), {mass * 3, 0, 0}).GetComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(false);
        // Both bodies should reach a speed of 1, although one is ten times heavier.
        rb.AddVelocityChange({1, 0, 0});
        bodies.push_back(&rb);
    }
    // Only the heavier body gets drag, so the other shows the speed undisturbed.
    bodies[1]->SetDrag(0.5f);
    w.clock().fixedDeltaTime = 0.02f;
    // Three frames make 0.05 s, which holds two whole steps of 0.02 s.
    w.Step(3);  // two physics steps of 0.02 s
    ASSERT_EQ(PhysicsWorld::Of(w.world()).stepCount(), 2);
    EXPECT_NEAR(bodies[0]->velocity().x, 1.0f, 1e-6f);
    // Each step scales the speed by 1 - 0.02 * 0.5 = 0.99, so two steps leave 0.9801.
    EXPECT_NEAR(bodies[1]->velocity().x, (1 - 0.02f * 0.5f) * (1 - 0.02f * 0.5f), 1e-5f);
}

TEST(RigidbodyTest, MovePositionArrivesInTheNextStepAndTransformsTeleport) {
    testing_support::TestWorld w;
    GameObject& ball = Ball(w, "ball", {0, 0, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.MovePosition({2, 0, 0});
    // The move is only queued: until a step runs, the transform keeps its old place.
    EXPECT_EQ(ball.transform().position().x, 0.0f);
    w.Step(2);
    EXPECT_NEAR(ball.transform().position().x, 2.0f, 1e-5f);
    ball.transform().SetPosition({0, 7, 0});
    w.Step(2);
    EXPECT_NEAR(rb.position().y, 7.0f, 1e-5f);
    // Neither the jump through the transform nor the earlier move may leave any speed behind.
    EXPECT_EQ(rb.velocity(), Vec3::Zero());
}

// An interpolated body shows the way between its last two steps; a pose that game code sets
// in between stands and is where the next step starts from.
TEST(RigidbodyTest, AnInterpolatedBodyShowsItsLastStepPartWayAndAPlacedPoseStands) {
    testing_support::TestWorld w;
    w.clock().fixedDeltaTime = 0.02f;
    GameObject& ball = Ball(w, "ball", {0, 0, 0}, true);
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetInterpolate(true);
    w.Step();  // the first step is taken in the second frame
    // Queued between steps, so the single step in the next frame carries the body from 0 to 1.
    rb.MovePosition({1, 0, 0});
    w.Step();  // one step, and 2/60 - 0.02 s, 2/3 of a step, left over: shown 2/3 of the way
    // The body reports where the simulation has it, at the end of the step, while the transform
    // shows the blended pose.
    EXPECT_NEAR(rb.position().x, 1, 1e-5f);
    // The time left over is 0.0333 - 0.02 = 0.0133 s, and 0.0133 / 0.02 gives about 0.667.
    EXPECT_NEAR(ball.transform().position().x, 0.0f + 1.0f * (2.0f / 60 - 0.02f) / 0.02f, 1e-4f);
    ball.transform().SetPosition({5, 0, 0});
    w.Step();
    // Exactly 5: a blend with the poses before the jump would show something less.
    EXPECT_EQ(ball.transform().position().x, 5.0f);
    w.Step(3);
    EXPECT_NEAR(rb.position().x, 5, 1e-5f);
    EXPECT_NEAR(ball.transform().position().x, 5, 1e-5f);
}

TEST(RigidbodyTest, KinematicMoverPushesADynamicBody) {
    testing_support::TestWorld w;
    Box(w, "floor", {0, -0.5f, 0}, {40, 1, 40});
    // The pusher's right face starts at x = -1 and the crate's left face at -0.5, so there is a
    // gap of 0.5 to close first.
    GameObject& pusher = Box(w, "pusher", {-1.5f, 0.5f, 0}, {1, 1, 1});
    auto& kin = pusher.AddComponent<Rigidbody>();
    kin.SetKinematic(true);
    GameObject& crate = Box(w, "crate", {0, 0.5f, 0}, {1, 1, 1});
    // Keeps the crate from tipping, so that it slides along in front of the pusher.
    crate.AddComponent<Rigidbody>().SetFreezeRotation(true);
    for (int i = 0; i < 60; ++i) {
        // Starts from the body's simulated position, so a move that has not been carried out yet
        // is replaced, not added to. Over 60 frames that is at most 2.4 units.
        kin.MovePosition(kin.position() + Vec3{0.04f, 0, 0});
        w.Step();
    }
    EXPECT_GT(crate.transform().position().x, 0.5f);
}

TEST(PhysicsStepping, OneSimulationStepPerFixedStep) {
    struct Case {
        float timeScale;
        float fixedDelta;
        int frames;
        int64_t steps;
    };
    // Sixty frames are one second. At full speed that is 1 / 0.02 = 50 steps, at scale 0 none, and
    // at half speed 0.5 / 0.01 = 50 again.
    for (const Case& c :
         {Case{1, 0.02f, 60, 50}, Case{0, 0.02f, 60, 0}, Case{0.5f, 0.01f, 60, 50}}) {
        testing_support::TestWorld w;
        Ball(w, "ball", {0, 0, 0});
        w.clock().timeScale = c.timeScale;
        w.clock().fixedDeltaTime = c.fixedDelta;
        w.Step(c.frames);
        EXPECT_EQ(PhysicsWorld::Of(w.world()).stepCount(), c.steps) << "time scale " << c.timeScale;
    }
}

// Builds, runs and tears down a whole world, so that two calls share no objects. Returns seven
// floats per body, three for position and four for rotation, in order of creation.
std::vector<float> FallingPile() {
    testing_support::TestWorld w;
    Box(w, "floor", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 100; ++i) {
        // Five bodies to a layer and twenty layers, the highest at 1 + 19 * 1.1 = 21.9. The shift
        // in z keeps the columns from stacking neatly, which makes for many contacts.
        const Vec3 at{static_cast<float>(i % 5) * 0.9f, 1.0f + static_cast<float>(i / 5) * 1.1f,
                      static_cast<float>(i % 3) * 0.3f};
        if (i % 2) {
            bodies.push_back(&Ball(w, "ball", at));
        } else {
            GameObject& o = Box(w, "box", at, {0.8f, 0.8f, 0.8f});
            // A different tilt per box makes them land on edges and corners.
            o.transform().SetRotation(Quat::Euler(10.0f * static_cast<float>(i), 0, 5));
            o.AddComponent<Rigidbody>();
            bodies.push_back(&o);
        }
    }
    w.Step(240);
    std::vector<float> state;
    for (GameObject* o : bodies) {
        const Vec3 p = o->transform().position();
        const Quat q = o->transform().rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
}

TEST(PhysicsDeterminism, TheSameRunTwiceGivesBitIdenticalPoses) {
    const std::vector<float> first = FallingPile();
    const std::vector<float> second = FallingPile();
    // The sizes must match before the comparison below reads both buffers over the first one's
    // length.
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, not values within a tolerance, so a difference in the last bit of a single
    // float fails.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_LT(first[1], 50.0f);  // the pile did fall
}

}  // namespace
