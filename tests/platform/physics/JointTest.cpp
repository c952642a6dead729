/*
 * Checks that a joint ties a falling ball to a fixed body: that it holds its length, respects
 * hinge limits, and releases and re-engages as its anchor body leaves and returns. The tests build
 * the same two-body setup in a fresh world, change it before or between steps, then read poses
 * straight from the transforms. Expected heights follow from an arm of length 1 hung at y = 5.
 */
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// A fixed anchor body and a ball hanging one unit to its side, optionally jointed at the
// anchor's centre.
struct Pendulum {
    explicit Pendulum(testing_support::TestWorld& tw, Joint::Kind kind, bool jointed) {
        GameObject& top = tw.Create("Top");
        top.transform().SetPosition({0, 5, 0});
        top.AddComponent<SphereCollider>().SetRadius(0.1f);
        anchor = &top.AddComponent<Rigidbody>();
        // Kinematic, so the anchor stays at y = 5 instead of falling along with the ball.
        anchor->SetKinematic(true);
        GameObject& ball = tw.Create("Ball");
        ball.transform().SetPosition({1, 5, 0});
        ball.AddComponent<SphereCollider>().SetRadius(0.2f);
        body = &ball.AddComponent<Rigidbody>();
        if (jointed) {
            joint = &ball.AddComponent<Joint>();
            joint->kind = kind;
            joint->connectedBody = anchor;
            // The ball is neither rotated nor scaled, so (1, 5, 0) + (-1, 0, 0) gives (0, 5, 0),
            // the anchor's centre.
            joint->anchor = {-1, 0, 0};  // the anchor body's centre, in the ball's space
            // A hinge turns about z, which leaves the ball free to swing in the xy plane; the cone
            // twist's axis lies along the arm.
            joint->axis = kind == Joint::Kind::Hinge ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
            joint->swingLimit = 180;
            joint->twistLimit = 30;
            joint->lowLimit = -180;
            joint->highLimit = 180;
        }
    }
    float Distance() const {
        return Vec3::Distance(body->transform().position(), anchor->transform().position());
    }
    Rigidbody* anchor = nullptr;
    Rigidbody* body = nullptr;
    // Stays null when the pendulum is built unjointed, so check that flag before using it.
    Joint* joint = nullptr;
};

TEST(Joint, HoldsTheBodyAtItsAnchorWhereAFreeBodyFalls) {
    struct Case {
        const char* name;
        Joint::Kind kind;
        bool jointed;
    } cases[] = {{"cone twist", Joint::Kind::ConeTwist, true},
                 {"hinge", Joint::Kind::Hinge, true},
                 {"no joint", Joint::Kind::ConeTwist, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw;
        Pendulum p(tw, c.kind, c.jointed);
        float lowest = 5;
        for (int i = 0; i < 120; ++i) {
            tw.Step();
            lowest = std::min(lowest, p.body->transform().position().y);
            if (c.jointed) {
                EXPECT_NEAR(p.Distance(), 1, 0.05f);
            }
        }
        if (c.jointed) {
            EXPECT_TRUE(p.joint->engaged());
            EXPECT_LT(lowest, 4.5f) << "it swings down";
            // The arm's lowest reach is 5 - 1 = 4; the extra 0.1 leaves room for the solver to
            // stretch it slightly.
            EXPECT_GT(lowest, 3.9f) << "but no further than its arm";
        } else {
            EXPECT_LT(lowest, 0) << "falls away";
        }
    }
}

TEST(Joint, AHingeKeepsItsLimits) {
    testing_support::TestWorld tw;
    Pendulum p(tw, Joint::Kind::Hinge, true);
    // Replaces the wide ±180 limits from the constructor before the first step runs.
    p.joint->lowLimit = -20;  // a swing of at most 20 degrees down from level
    p.joint->highLimit = 20;
    for (int i = 0; i < 120; ++i) {
        tw.Step();
        const Vec3 arm = p.body->transform().position() - p.anchor->transform().position();
        // Zero when the arm is level and 90 when it hangs straight down. An arm of (0.94, -0.34)
        // gives about 20; the bound of 26 allows some overshoot.
        const float down = std::atan2(-arm.y, arm.x) * 180 / 3.14159265f;
        EXPECT_LT(down, 26) << "frame " << i;
    }
}

TEST(Joint, LetsGoBeforeABodyLeavesAndHoldsAgainWhenItReturns) {
    testing_support::TestWorld tw;
    Pendulum p(tw, Joint::Kind::ConeTwist, true);
    tw.Step(5);
    ASSERT_TRUE(p.joint->engaged());
    p.anchor->gameObject().SetActive(false);
    // Read without a step in between: deactivating the anchor must release the joint at once.
    EXPECT_FALSE(p.joint->engaged());
    tw.Step(30);
    // Below 4 is out of the arm's reach, so only a released ball gets there.
    EXPECT_LT(p.body->transform().position().y, 4) << "free without its anchor";
    // Back where it started: the joint pairs the two up at their poses of that moment.
    p.body->transform().SetPositionAndRotation({1, 5, 0}, Quat::Identity());
    // Clears the speed gained in the fall, so that the joint takes hold of a body at rest.
    p.body->SetVelocity({});
    p.body->SetAngularVelocity({});
    p.anchor->gameObject().SetActive(true);
    tw.Step(60);
    EXPECT_TRUE(p.joint->engaged());
    EXPECT_NEAR(p.Distance(), 1, 0.05f);
    // Destroying the jointed body with its joint is clean, in either order of their hooks.
    tw.world().Destroy(p.body->gameObject());
    tw.Step(2);
    tw.world().Destroy(p.anchor->gameObject());
    tw.Step(2);
}

}  // namespace
