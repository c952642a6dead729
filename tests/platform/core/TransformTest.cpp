/*
 * Checks how local and world values relate when transforms are parented, moved and reparented.
 * World values are read back through the parent chain, so a change to a parent must reach its
 * children even after they have been read once. Comparisons go through a small tolerance, since
 * rotations round.
 */
#include "platform/math/Mathf.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

}  // namespace

TEST(Transform, WorldValuesComposeAndStayCachedUntilAParentMoves) {
    TestWorld tw;
    Transform& parent = tw.Create("parent").transform();
    Transform& child = tw.Create("child", &parent).transform();
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalRotation(Quat::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and shifted by the
    // parent's (1, 0, 0).
    ExpectNear(child.position(), {3, 0, 0});  // forward of a yawed parent is +x, scaled by 2
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});

    // Taken after the reads above, when world values may already be cached; the parent's move must
    // outdate them.
    const uint64_t version = child.version();
    parent.Translate({0, 1, 0}, Space::World);
    EXPECT_GT(child.version(), version) << "moving the parent moves the child";
    ExpectNear(child.position(), {3, 1, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    TestWorld tw;
    Transform& a = tw.Create("a").transform();
    a.SetPosition({5, 0, 0});
    a.SetRotation(Quat::Euler(0, 90, 0));
    Transform& b = tw.Create("b").transform();
    b.SetPosition({1, 2, 3});

    b.SetParent(&a, true);
    ExpectNear(b.position(), {1, 2, 3});
    // Detaching with the world pose kept makes the local position equal to the world one, (1, 2,
    // 3), which the next call then preserves as a local value under a.
    b.SetParent(nullptr, true);
    b.SetParent(&a, false);
    ExpectNear(b.localPosition(), {1, 2, 3});
    EXPECT_EQ(b.gameObject().Path(), "a/b");
    EXPECT_EQ(a.Find("b"), &b);

    // b is already a child of a, so a must stay a root.
    a.SetParent(&b);  // would be a cycle: refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivates) {
    TestWorld tw;
    GameObject& hidden = tw.world().CreateInactiveObject("hidden");
    GameObject& obj = tw.Create("obj");
    obj.transform().SetParent(&hidden.transform());
    // The object's own flag is unchanged; only its state in the hierarchy follows the new parent.
    EXPECT_TRUE(obj.activeSelf());
    EXPECT_FALSE(obj.activeInHierarchy());
}

TEST(Transform, EulerAnglesReadBackInRange) {
    TestWorld tw;
    Transform& t = tw.Create("t").transform();
    t.SetLocalEulerAngles({-10, 370, 0});
    // Angles come back within one turn: -10 reads as 350 and 370 as 10.
    ExpectNear(t.localEulerAngles(), {350, 10, 0});
    t.Rotate({0, 0, 90});
    ExpectNear(t.localEulerAngles(), {350, 10, 90});
}
