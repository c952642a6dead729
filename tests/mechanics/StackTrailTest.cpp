/*
 * Checks where three kinds of follower put their parts: a trail of points with items scattered
 * round it, rows of members behind a leader, and an arm stretched between two objects. Trail()
 * builds the first kind; the other two are set up inside their own tests. Expected positions are
 * worked out from the leader, the offset and an easing factor, which is followSpeed times the
 * physics step. A followSpeed of 120 gives 120/60 = 2, which acts as 1, so parts reach their
 * targets in a single frame.
 */
#include "mechanics/PlayWorld.h"
#include "mechanics/RandomSpherePoint.h"
#include "mechanics/SnakeMovement.h"
#include "mechanics/SnakeParts.h"
#include "mechanics/SnakeWithRandomSphere.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using game::SnakeWithRandomSphere;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A trail following a leader at (0, 1, 10); the test world's physics step is 1/60 s.
class StackTrailTest : public ::testing::Test {
  protected:
    // Each call makes a new leader and points the leader member at it, so a test that moves the
    // leader moves that of the latest trail. The trail hangs under a holder object, which gives
    // the bodies test a parent to compare with.
    SnakeWithRandomSphere& Trail(float followSpeed, int sphereAmount, int items,
                                 bool bodies = false) {
        leader = &tw.Create("Leader");
        leader->transform().SetPosition({0, 1, 10});
        GameObject& obj =
            tw.world().CreateInactiveObject("Trail", &tw.Create("Holder").transform());
        auto& trail = obj.AddComponent<SnakeWithRandomSphere>();
        trail.firstPart = leader;
        trail.followSpeed = followSpeed;
        trail.sphereAmount = sphereAmount;
        trail.offset = {0, 0, -1};
        trail.radiusSize = 2;
        trail.radiusZsize = 3;
        trail.colliderFollowSpeed = 10;
        if (bodies) {
            // Gravity is off so that a body nobody drives keeps a velocity of zero, which the
            // bodies test relies on for body 1.
            trail.colliderPrefab = testing_support::MakeTemplate(
                "TrailBody",
                {{"name", "TrailBody"},
                 {"components", {{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}}}}});
        }
        for (int i = 0; i < items; ++i) {
            GameObject& item = tw.Create("Item" + std::to_string(i), &obj.transform());
            trail._beans.emplace_back(&item.AddComponent<game::RandomSpherePoint>());
        }
        // Activation comes last because the bodies are made from colliderPrefab at this point: the
        // bodies test counts them before it takes a step.
        obj.SetActive(true);
        return trail;
    }

    testing_support::TestWorld tw;
    GameObject* leader = nullptr;
};

}  // namespace

TEST_F(StackTrailTest, TheEasingFactorDecidesHowFarEachPointMovesPerFrame) {
    struct Case {
        const char* what;
        float followSpeed;
        Vec3 point0;  // after one frame from the origin
        Vec3 point3;
    };
    // Each point heads for the already moved point before it plus the offset. At factor 0.5, z
    // runs 4.5, then half of 3.5 = 1.75, then half of 0.75 = 0.375, then half of -0.625 = -0.3125,
    // while y halves each time down to 0.0625.
    const std::vector<Case> cases = {
        {"factor 1 or more: a rigid chain", 120, {0, 1, 9}, {0, 1, 6}},
        {"factor 0.5: halfway", 30, {0, 0.5f, 4.5f}, {0, 0.0625f, -0.3125f}},
        {"zero: stands still", 0, {0, 0, 0}, {0, 0, 0}},
        {"negative: stands still", -5, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // No items are needed here: the trail keeps its points whether or not anything sits on
        // them.
        SnakeWithRandomSphere& trail = Trail(c.followSpeed, 1, 0);
        tw.Step();
        ExpectNear(trail.trailPoints()[0], c.point0, c.what);
        ExpectNear(trail.trailPoints()[3], c.point3, c.what);
        tw.world().Destroy(trail.gameObject());
        tw.Step();
    }
}

TEST_F(StackTrailTest, ItemsSitInGroupsAroundTheirTrailPoints) {
    SnakeWithRandomSphere& trail = Trail(120, 2, 5);
    tw.Step();
    // Trail point k sits at (0, 1, 9 - k); items 0 and 1 at point 1, 2 and 3 at point 2, ...
    for (size_t j = 0; j < trail._beans.size(); ++j) {
        const auto& item = *trail._beans[j];
        // Two items share a point, and point 0 carries none: items 0 and 1 give pair 0 and k = 1,
        // item 4 gives pair 2 and k = 3. The scatter is random, so the test reads each item's own
        // point and scales it by 2 across and 3 along z.
        const int pair = j / 2;
        const float k = static_cast<float>(pair + 1);
        const Vec3 expected =
            Vec3{0, 1, 9 - k} + Vec3{item.point.x * 2, item.point.y * 2, item.point.z * 3};
        ExpectNear(item.transform().position(), expected, "item " + std::to_string(j));
        EXPECT_LE(item.point.SqrMagnitude(), 1.0f);
    }
    // Hidden items move too.
    trail._beans[4]->gameObject().SetActive(false);
    // Item 4 sits at trail point 3, so with the leader at 20 its centre is 20 - 1 - 3 = 16 once
    // its own scatter is taken off.
    leader->transform().SetPosition({0, 1, 20});
    tw.Step();
    EXPECT_NEAR(trail._beans[4]->transform().position().z - trail._beans[4]->point.z * 3, 16,
                1e-4f);
}

TEST_F(StackTrailTest, BodiesAreMadeOnceAndOnlyTheFirstIsDrivenWithoutUseCollider) {
    SnakeWithRandomSphere& trail = Trail(120, 1, 0, true);
    // The number of bodies does not depend on the items, of which this trail has none.
    ASSERT_EQ(trail.collider.size(), 50u);
    EXPECT_EQ(trail.collider[0]->transform().parent(), trail.transform().parent());
    tw.Step();
    // Body 0 is driven toward point 0 at colliderFollowSpeed per unit of distance.
    ExpectNear(trail.collider[0]->velocity(),
               (trail.trailPoints()[0] - trail.collider[0]->position()) * 10, "body 0");
    ExpectNear(trail.collider[1]->velocity(), Vec3::Zero(), "body 1 is left to physics");
}

TEST_F(StackTrailTest, FollowersLineUpInRowsOfThreeBehindTheLeader) {
    GameObject& lead = tw.Create("Lead");
    lead.transform().SetPosition({10, 0, 50});
    auto& chain = tw.Add<game::SnakeMovement>("Chain");
    chain.firstPart = &lead;
    chain.followSpeed = 120;
    chain.offset = {2, 0, 0};
    for (int i = 0; i < 7; ++i)
        chain._allBodyParts.emplace_back(&tw.Create("Member" + std::to_string(i)));
    tw.Step();
    for (int n = 0; n < 7; ++n) {
        // Columns sit at -1.5, -0.5 and 0.5 offsets, so with the leader at x = 10 they stand at 7,
        // 9 and 11, not centred on it. Member 4 is in column 1 of row 1, at x = 9 and z = 49.9.
        const float e = static_cast<float>(n % 3) - 1.5f;
        const int row = n / 3;
        ExpectNear(chain._allBodyParts[static_cast<size_t>(n)]->transform().position(),
                   {10 + 2 * e, 0, 50 - 0.1f * static_cast<float>(row)},
                   "member " + std::to_string(n));
    }
    // A member that is gone is dropped and the rest carry on.
    tw.world().Destroy(*chain._allBodyParts[2]);
    tw.Step(2);
    EXPECT_EQ(chain._allBodyParts.size(), 6u);
}

TEST_F(StackTrailTest, AnArmOfTwoStretchesTheFullSpanAndSingleArmsStayPinned) {
    GameObject& first = tw.Create("Shoulder");
    GameObject& hand = tw.Create("Hand");
    hand.transform().SetPosition({0, 0, 4});
    // With two members the last one must reach the hand, 4 units away, even though minDistance is
    // 1. A single member is both first and last, and the shoulder wins.
    for (int members : {2, 1}) {
        GameObject& arm = tw.world().CreateInactiveObject("Arm");
        auto& parts = arm.AddComponent<game::SnakeParts>();
        parts.firstPart = &first;
        parts.targetPart = &hand;
        parts.followSpeed = 120;
        parts.minDistance = 1;
        for (int i = 0; i < members; ++i) parts._allBodyParts.emplace_back(&tw.Create("Bone"));
        arm.SetActive(true);
        tw.Step();
        ExpectNear(parts._allBodyParts[0]->transform().position(), Vec3::Zero(), "pinned");
        if (members == 2)
            ExpectNear(parts._allBodyParts[1]->transform().position(), {0, 0, 4}, "full span");
    }
}
