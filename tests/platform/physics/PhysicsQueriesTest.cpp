/*
 * Checks rays, sphere casts and sphere overlap tests against a fixed row of boxes along +z. The
 * fixture builds the row anew for each test and steps once; the tests then query from known points
 * and compare the hit with distances worked out from the box faces. Layer masks and the trigger
 * option decide which boxes take part. Later tests change the scene without stepping, to show that
 * queries see the current state and not that of the last step.
 */
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using physics_test::Box;

namespace {

// Masks hold one bit per layer, so layer 5 is 1 << 5 = 32.
constexpr uint32_t kLayer5 = 1u << 5;

// Along +z from the origin: a trigger at z 1.5..2.5, a wall (layer 0) at 4..6, and a far
// wall on layer 5 at 7..9.
class PhysicsQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        Box(w_, "trigger", {0, 0, 2}, {1, 1, 1}, true);
        // Kept in a field because a later test moves it and changes its layer.
        wall_ = &Box(w_, "wall", {0, 0, 5}, {2, 2, 2});
        Box(w_, "far", {0, 0, 8}, {2, 2, 2}).SetLayer(5);
        w_.Step();
    }
    testing_support::TestWorld w_;
    GameObject* wall_ = nullptr;
};

TEST_F(PhysicsQueries, RaycastFindsTheClosestMatchingCollider) {
    struct Case {
        std::string name;
        Vec3 direction;
        float maxDistance;
        uint32_t mask;
        QueryTriggers triggers;
        bool hits;
        std::string object;
        // Serves as the expected z of the hit point too, since the hits come from rays that run
        // from the origin along +z.
        float distance;
    };
    const std::vector<Case> cases = {
        {"wall, trigger ignored",
         {0, 0, 1},
         100,
         kAllLayers,
         QueryTriggers::Ignore,
         true,
         "wall",
         4},
        {"trigger when asked",
         {0, 0, 1},
         100,
         kAllLayers,
         QueryTriggers::Collide,
         true,
         "trigger",
         1.5f},
        {"mask excludes the wall", {0, 0, 1}, 100, kLayer5, QueryTriggers::Ignore, true, "far", 7},
        {"too short", {0, 0, 1}, 3.9f, kAllLayers, QueryTriggers::Ignore, false, "", 0},
        {"away from everything", {0, 0, -1}, 100, kAllLayers, QueryTriggers::Collide, false, "", 0},
        {"zero direction", {0, 0, 0}, 100, kAllLayers, QueryTriggers::Collide, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The nearest box is the trigger at 1.5, then the wall at 4, then the far wall at 7; the
        // mask and trigger option strike out candidates before the closest is chosen. A reach of
        // 3.9 stops just short of the wall, and a zero direction is a miss.
        ASSERT_EQ(Physics::Raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask, hit, c.triggers),
                  c.hits);
        // The variant without hit details must agree with the full one on every row.
        EXPECT_EQ(Physics::RaycastAny({0, 0, 0}, c.direction, c.maxDistance, c.mask, c.triggers),
                  c.hits);
        // After a miss there is no collider to look at.
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.object);
        // With no rigidbody involved, the reported transform is the collider's own.
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        // The normal points back toward the ray's origin.
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    }
}

TEST_F(PhysicsQueries, SphereCastStopsAtTheWallFace) {
    RaycastHit hit;
    // With no trigger option given, the cast passes the trigger box and goes on to the wall.
    ASSERT_TRUE(Physics::SphereCast({0.3f, 0.2f, 0}, 0.5f, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    // The distance is how far the centre travels: 4 - 0.5 = 3.5, which is why a reach of 3.4
    // misses below.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);  // the sphere's front reaches the face at z = 4
    EXPECT_NEAR(hit.point.z, 4, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.4f, kAllLayers, hit));
    // Starting inside the wall skips it and finds what lies beyond.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

TEST_F(PhysicsQueries, CheckSphereAndTriggers) {
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.1f));
    // The point is inside the trigger, which counts only when asked for, as the next check does.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 2}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 2}, 0.1f, kAllLayers, QueryTriggers::Collide));
    // The wall is on layer 0, so a mask with only layer 5 leaves it out.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.1f, kLayer5));
    // The wall's top is at y = 1 and the sphere's lowest point at 2.5.
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 5}, 0.5f));
}

TEST_F(PhysicsQueries, QueriesSeeObjectsMovedSinceTheLastStep) {
    // No step follows, so the query itself has to pick up the new place. The wall now spans x 9 to
    // 11, clear of the ray.
    wall_->transform().SetPosition({10, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "far");
    // Created after the last step, with its front face at z = 2.5, ahead of the far wall.
    GameObject& late = Box(w_, "late", {0, 0, 3}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "late");
    late.SetActive(false);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "far");
    // Between two queries of one frame: a move, then a layer change.
    wall_->transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    wall_->SetLayer(5);
    // The mask takes every layer but 5. The late box is inactive and the trigger is ignored, so
    // nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~kLayer5, hit))
        << "both walls are on layer 5 now";
}

TEST_F(PhysicsQueries, HitsOnABodyNameItsColliderAndBody) {
    GameObject& body = w_.Create("body");
    body.transform().SetPosition({0, 10, 0});
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    GameObject& part = w_.Create("part", &body.transform());
    part.transform().SetLocalPosition({3, 0, 0});
    // The collider sits on the child at (3, 10, 0), away from the body's own origin.
    part.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 20, 0}, {0, -1, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, part.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, &rb);
    // For a collider under a rigidbody the hit reports the body's transform, not the child's.
    EXPECT_EQ(hit.transform, &body.transform());
    // The unit box's top is at y = 10.5, and 20 - 10.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

}  // namespace
