// A runner level's hold on the scene's character: what it takes over while it lasts and gives
// back when it goes, the forward carry that stops with the level, and a wall's knock-back.

#include "control/LeftRightCharacter.h"
#include "control/PlimmyControl.h"
#include "control/RunnerMode.h"
#include "control/TouchMovement.h"
#include "mechanics/ObstacleHandler.h"
#include "mechanics/PlayWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "presentation/PlayOnMouseUp.h"

#include <gtest/gtest.h>

using namespace platform;
using game::RunnerMode;
using game::TouchMovement;

namespace {

// The character carries both controls at once, the flap on and the runner off, as it would stand
// outside a runner level. StartLevel then adds the level object that changes this.
class RunnerModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        touch = &play.tw.Add<TouchMovement>("TouchMovement");
        character = &play.tw.Create("Plimmy");
        character->SetTag("Player");
        body = &character->AddComponent<Rigidbody>();
        character->AddComponent<SphereCollider>().SetRadius(0.5f);
        flap = &character->AddComponent<game::PlimmyControl>();
        runner = &character->AddComponent<game::LeftRightCharacter>();
        runner->force = 0.08f;
        runner->SetEnabled(false);
        handler = &character->AddComponent<game::ObstacleHandler>();
        handler->hitForce = {0, 4, -6};
        puff = &play.tw.Create("Puff", &character->transform()).AddComponent<game::PlayOnMouseUp>();
        play.tw.Step();
    }
    RunnerMode& StartLevel() {
        // Kept inactive until its fields are set, because the level takes the character over when
        // it is activated and hands on the values it then holds.
        GameObject& level = play.tw.world().CreateInactiveObject("Lane");
        mode = &level.AddComponent<RunnerMode>();
        mode->currentMovement = game::LeftRightCharacter::Movement::TranslateSwipe;
        mode->inputType = TouchMovement::InputType::Arrows;
        mode->forwardSpeed = 8;
        mode->swipeForce = 1.35f;
        mode->knockBackTime = 0.5f;
        level.SetActive(true);
        play.tw.Step();
        return *mode;
    }

    testing_support::PlayWorld play;
    TouchMovement* touch = nullptr;
    GameObject* character = nullptr;
    Rigidbody* body = nullptr;
    game::PlimmyControl* flap = nullptr;
    game::LeftRightCharacter* runner = nullptr;
    game::ObstacleHandler* handler = nullptr;
    game::PlayOnMouseUp* puff = nullptr;
    RunnerMode* mode = nullptr;
};

TEST_F(RunnerModeTest, TakesTheCharacterOverAndHandsItBackToTheFlapLevel) {
    StartLevel();
    EXPECT_FALSE(flap->enabled());
    EXPECT_TRUE(runner->enabled());
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(puff->enabled()) << "no puff on every swipe's release";
    EXPECT_EQ(runner->force, 1.35f) << "the level's own swipe gain";
    EXPECT_EQ(touch->inputType, TouchMovement::InputType::Arrows);
    EXPECT_EQ(RunnerMode::Current(), mode);

    // Destruction takes effect at the end of a frame, so the hand-back is checked after one step.
    play.tw.world().Destroy(mode->gameObject());
    play.tw.Step();
    EXPECT_EQ(RunnerMode::Current(), nullptr);
    EXPECT_TRUE(flap->enabled());
    EXPECT_FALSE(runner->enabled());
    EXPECT_TRUE(body->useGravity());
    EXPECT_TRUE(puff->enabled());
    EXPECT_EQ(runner->force, 0.08f) << "the character's own gain again";
    EXPECT_EQ(touch->inputType, TouchMovement::InputType::Touch);
}

TEST_F(RunnerModeTest, CarriesTheRiderOnlyWhileALevelIsPlayed) {
    StartLevel();
    play.tw.Step(5);
    EXPECT_EQ(body->velocity(), (Vec3{0, 0, 8}));
    // Ending the game leaves the level object in place, so it is the level's state and not its
    // removal that stops the carry. At 8 units a second, 30 frames of carry would add 4 to z.
    play.gm->SetGameOver(true);
    const float z = character->transform().position().z;
    play.tw.Step(30);
    EXPECT_EQ(body->velocity(), Vec3::Zero());
    EXPECT_NEAR(character->transform().position().z, z, 1e-3f) << "no carry after the end";
}

// A hit's handler sets hitForce after the last step; the rider keeps only its backward part
// for knockBackTime, then the carry resumes.
TEST_F(RunnerModeTest, AHitKnocksTheRiderBackAlongTheLaneForItsTime) {
    StartLevel();
    play.tw.Step(5);
    const float y = character->transform().position().y;
    game::ObstacleHandler::OnHitObstacle.Raise();
    // Set by hand in place of the handler, after the event. Of {0, 4, −6} the 4 upward is dropped
    // and −6 along the lane is kept.
    body->SetVelocity(handler->hitForce);
    play.tw.Step(3);
    EXPECT_EQ(body->velocity(), (Vec3{0, 0, -6}));
    const float z = character->transform().position().z;
    // A quarter of a second at −6 is 1.5 units back, which leaves room for the limit of 1. With
    // the three frames before, 18 have passed, or 0.3 s of the 0.5.
    play.tw.Step(15);
    EXPECT_LT(character->transform().position().z, z - 1) << "going back";
    EXPECT_NEAR(character->transform().position().y, y, 0.1f) << "not up";
    // Makes 33 frames since the hit, 0.55 s, just past knockBackTime.
    play.tw.Step(15);
    EXPECT_EQ(body->velocity(), (Vec3{0, 0, 8})) << "carried forward again after half a second";
}

}  // namespace
