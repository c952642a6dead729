// The character's figure posed from its animation parameters.

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "presentation/FigurePose.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform;

namespace {

// A figure with its five limbs, its pose following its own animator.
struct Figure {
    // Builds and wires the figure without stepping the world, so a test can set animation
    // parameters before the pose first runs.
    explicit Figure(testing_support::TestWorld& tw) {
        GameObject& root = tw.Create("Character");
        animator = &root.AddComponent<Animator>();
        pose = &root.AddComponent<game::FigurePose>();
        pose->animator = animator;
        // The explicit return type matters: a deduced one would return a Transform by value, while
        // the addresses taken below must be those of the real limbs.
        const auto limb = [&](const char* name, Vec3 at) -> Transform& {
            Transform& t = tw.Create(name, &root.transform()).transform();
            t.SetLocalPosition(at);
            return t;
        };
        armL = &limb("ArmL", {-0.28f, 0.22f, 0});
        armR = &limb("ArmR", {0.28f, 0.22f, 0});
        legL = &limb("LegL", {-0.11f, -0.28f, 0});
        legR = &limb("LegR", {0.11f, -0.28f, 0});
        pose->head = limb("Head", {0, 0.5f, 0});
        pose->armL = *armL;
        pose->armR = *armR;
        pose->legL = *legL;
        pose->legR = *legR;
    }
    // Where a limb hanging from its joint points, in the figure's frame.
    static Vec3 Hangs(const Transform* limb) { return limb->localRotation() * Vec3{0, -1, 0}; }

    // Plain pointers to objects made in the test world, so a Figure must not be used after its
    // TestWorld is gone.
    Animator* animator;
    game::FigurePose* pose;
    Transform *armL, *armR, *legL, *legR;
};

TEST(FigurePose, EachModeHoldsItsLimbsItsOwnWay) {
    testing_support::TestWorld tw;
    Figure f(tw);
    // Half a second lets the pose settle. Hangs gives a unit vector, so y below -0.95 means within
    // about 18 degrees of straight down, and -0.99 within about 8.
    tw.Step(30);
    EXPECT_LT(Figure::Hangs(f.armL).y, -0.95f) << "at rest the arms hang";
    EXPECT_LT(Figure::Hangs(f.legL).y, -0.99f) << "and the legs stand";

    f.animator->SetBool("Flying", true);
    tw.Step(30);
    // Out like wings, each on its own side, a little below the shoulder.
    EXPECT_LT(Figure::Hangs(f.armL).x, -0.85f);
    EXPECT_GT(Figure::Hangs(f.armR).x, 0.85f);
    EXPECT_LT(Figure::Hangs(f.armL).y, 0);
    EXPECT_LT(Figure::Hangs(f.legL).z, -0.2f) << "the legs trail behind";

    f.animator->SetBool("Flying", false);
    f.animator->SetBool("Running", true);
    float ahead = 0, behind = 0;
    // The first 40 frames are left out of the extremes, since the legs start from the trailing
    // flight pose. The 50 that remain must show both ends of the stride.
    for (int frame = 0; frame < 90; ++frame) {
        tw.Step();
        if (frame < 40) continue;  // blending in from the wings
        const float l = Figure::Hangs(f.legL).z, r = Figure::Hangs(f.legR).z;
        EXPECT_NEAR(l, -r, 0.01f) << "the legs swing opposite, frame " << frame;
        ahead = std::max(ahead, l);
        behind = std::min(behind, l);
    }
    // 0.5 is the sine of 30 degrees, so the leg has to swing further than that each way.
    EXPECT_GT(ahead, 0.5f) << "a running stride reaches forward";
    EXPECT_LT(behind, -0.5f) << "and back";
}

TEST(FigurePose, AWalkersStrideFollowsItsSpeed) {
    for (const float speed : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE("Speed " + std::to_string(speed));
        // A new world for each speed keeps the previous stride from blending into this one.
        testing_support::TestWorld tw;
        Figure f(tw);
        f.animator->SetFloat("Speed", speed);
        float reach = 0;
        for (int frame = 0; frame < 120; ++frame) {
            tw.Step();
            // The largest swing in either direction counts. The expected values are 0 at rest,
            // sin(10.5 degrees), about 0.18, at speed 0.3, and sin(35 degrees), about 0.57, at
            // full speed.
            reach = std::max(reach, std::abs(Figure::Hangs(f.legL).z));
        }
        // The stride's reach, as the sine of its swing: none standing, up to 35 degrees.
        EXPECT_NEAR(reach, std::sin(35 * speed * 3.14159265f / 180), 0.04f);
    }
}

TEST(FigurePose, AFlapBeatsTheWingsDownOnceAndIsTakenUp) {
    testing_support::TestWorld tw;
    Figure f(tw);
    f.animator->SetBool("Flying", true);
    tw.Step(30);
    // The baseline is read only after the wings have settled, because the drop and the recovery
    // are both measured against it.
    const float held = Figure::Hangs(f.armR).y;
    f.animator->SetTrigger("Flap");
    float lowest = held;
    for (int frame = 0; frame < 18; ++frame) {
        tw.Step();
        // The lowest point is tracked frame by frame, as the wing may already be rising again when
        // the loop ends.
        lowest = std::min(lowest, Figure::Hangs(f.armR).y);
    }
    EXPECT_FALSE(f.animator->GetTrigger("Flap")) << "the pose takes the trigger";
    EXPECT_LT(lowest, held - 0.5f) << "the wing beats well down";
    tw.Step(20);
    EXPECT_NEAR(Figure::Hangs(f.armR).y, held, 0.15f) << "and comes back up";
}

}  // namespace
