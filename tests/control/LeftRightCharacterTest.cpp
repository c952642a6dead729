#include "control/LeftRightCharacter.h"
#include "mechanics/PlayWorld.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PipeTrack.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using game::LeftRightCharacter;
using Movement = LeftRightCharacter::Movement;

namespace {

constexpr int kPipe = 15;

class LeftRightCharacterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runner = &play.tw.Add<LeftRightCharacter>("Runner");
        runner->pipeLayer = LayerMask::Of(kPipe);
        runner->offset = {0, 0.5f, 0};
        runner->force = 1;
        runner->dampingForce = 1;
    }
    // A flat strip of track, `halfWidth` to each side of x = 0, its top at y = 0.
    void Floor(float halfWidth) {
        GameObject& floor = play.tw.Create("Floor");
        floor.SetLayer(kPipe);
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({2 * halfWidth, 1, 100});
    }
    // The finger moves dx pixels in each of `frames` frames.
    void Swipe(float dx, int frames) {
        play.tw.PointerDown(at);
        play.tw.Step();
        for (int i = 0; i < frames; ++i) {
            at.x += dx;
            play.tw.PointerMove(at);
            play.tw.Step();
        }
        play.tw.PointerUp(at);
        play.tw.Step();
    }
    Transform& t() { return runner->transform(); }

    testing_support::PlayWorld play;
    LeftRightCharacter* runner = nullptr;
    Vec2 at{500, 500};
};

TEST_F(LeftRightCharacterTest, TheSlideBuildsUpFromSwipesCapsAt100AndDecaysByItself) {
    Floor(50);
    t().SetPosition({0, 0.5f, 0});
    Swipe(400, 3);  // 400 per frame: the cap holds it at 100 before the decay
    const float afterSwipe = runner->lateralSpeed();
    EXPECT_LE(afterSwipe, 100);
    EXPECT_GT(afterSwipe, 50);
    // Untouched, it shrinks by 1 - 3 dt each frame: 5 % at 60 frames per second.
    for (int i = 0; i < 3; ++i) {
        const float before = runner->lateralSpeed();
        play.tw.Step();
        EXPECT_NEAR(runner->lateralSpeed(), before * 0.95f, 1e-3f);
    }
    EXPECT_NEAR(t().position().y, 0.5f, 1e-4f) << "held at offset.y above the track";
    EXPECT_EQ(runner->clampHalfWidth(), LeftRightCharacter::kPipeHalfWidth);
}

TEST_F(LeftRightCharacterTest, NoTrackUnderTheNextPositionRefusesTheSideStepButStillSnaps) {
    Floor(1);
    t().SetPosition({0.9f, 2, 0});
    Swipe(60, 1);  // a step of about 1 unit per frame would leave the strip
    EXPECT_NEAR(t().position().x, 0.9f, 1e-4f);
    EXPECT_NEAR(t().position().y, 0.5f, 1e-4f);
    // Towards the middle the probe finds the strip again.
    Swipe(-60, 1);
    EXPECT_LT(t().position().x, 0.9f);
}

TEST_F(LeftRightCharacterTest, OffTheTrackTheCharacterKeepsItsPose) {
    Floor(1);
    t().SetPosition({5, 3, 0});
    t().SetRotation(Quat::Euler(0, 0, 30));
    play.tw.Step(3);
    EXPECT_EQ(t().position(), (Vec3{5, 3, 0}));
    EXPECT_NEAR(t().localEulerAngles().z, 30, 1e-3f);
}

TEST_F(LeftRightCharacterTest, OnAPipeItTurnsUpTowardsTheWallAndIsPushedBackDown) {
    GameObject& track = play.tw.Create("Track");
    track.SetLayer(kPipe);
    track.transform().SetPosition({0, 0, -20});
    PipeTrack& pipe = track.AddComponent<PipeTrack>();
    pipe.radius = 6;
    pipe.arcSegments = 48;
    pipe.Rebuild();
    // High on either wall, close to the surface. The wall's normal points to the middle: up
    // turns towards it, and the push drives the slide back towards the floor.
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "the left wall" : "the right wall");
        t().SetPositionAndRotation({5 * side, 2.7f, 0}, Quat::Identity());
        play.tw.Step(8);
        EXPECT_LT(t().up().x * side, -0.5f);
        EXPECT_LT(runner->lateralSpeed() * side, 0);
        EXPECT_LT(t().position().x * side, 5);
        const Vec3 p = t().position();
        EXPECT_NEAR(6 - std::hypot(p.x, p.y - 6), 0.5f, 0.05f)
            << "on the surface, up still turning";
        EXPECT_NEAR(t().localEulerAngles().x, 0, 1e-3f) << "only the roll is kept";
        EXPECT_NEAR(t().localEulerAngles().y, 0, 1e-3f);
        // The slide left from this wall decays before the other one.
        play.tw.Step(600);
    }
}

TEST_F(LeftRightCharacterTest, TheLateClampHoldsEachModesHalfWidth) {
    Floor(50);
    struct Case {
        Movement mode;
        float xConstraint;
        float swipe;
        float limit;
    } cases[] = {{Movement::TranslateSwipe, 3, 600, 3},
                 {Movement::TranslateSwipe, 3, -600, 3},
                 {Movement::SlidePipe, 3, 400, 16},
                 {Movement::SlidePipe, 3, -400, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swipe);
        t().SetPosition({0, 0.5f, 0});
        runner->currentMovement = c.mode;
        runner->xConstraint = c.xConstraint;
        for (int i = 0; i < 8; ++i) {
            Swipe(c.swipe, 2);
            EXPECT_LE(std::fabs(t().localPosition().x), c.limit + 1e-4f);
        }
        EXPECT_NEAR(std::fabs(t().localPosition().x), c.limit, 1e-4f) << "reached the edge";
    }
}

TEST_F(LeftRightCharacterTest, AnUnknownModeDoesNothingAndTheClampKeepsTheLastHalfWidth) {
    t().SetPosition({2, 0.5f, 0});
    runner->currentMovement = static_cast<Movement>(7);
    Swipe(100, 2);
    EXPECT_EQ(t().position(), (Vec3{0, 0.5f, 0})) << "no mode ran yet: pinned at x = 0";
}

TEST_F(LeftRightCharacterTest, PreparationReturnsToTheStartUnturned) {
    t().SetPosition({1, 2, 3});
    game::GameManager::OnPrepareLevel.Raise();
    EXPECT_EQ(t().position(), (Vec3{1, 2, 3})) << "the first preparation takes the start";
    runner->m_levelEnding = true;
    t().SetPosition({-4, 0, 40});
    t().SetRotation(Quat::Euler(0, 0, 50));
    game::GameManager::OnPrepareLevel.Raise();
    game::GameManager::OnPrepareLevel.Raise();  // twice in one frame, as NextLevel does
    EXPECT_EQ(t().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(t().rotation(), Quat::Identity());
    EXPECT_FALSE(runner->m_levelEnding);
}

}  // namespace
