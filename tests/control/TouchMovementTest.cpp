/*
 * Drives a TouchMovement with simulated pointer and key input, stepping the world frame by frame,
 * and checks the direction and delta it publishes. Swipe and Release supply the finger; the key
 * and mouse tests switch inputType on the running component. Results are read only after a Step,
 * because input set by the helpers counts from the next frame. The last tests cover the freeze
 * while the game is over and the removal of a second instance.
 */
#include "control/TouchMovement.h"
#include "mechanics/PlayWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using game::TouchMovement;
using Direction = TouchMovement::Direction;

namespace {

class TouchMovementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        touch = &play.tw.Add<TouchMovement>("Touch");
        play.tw.Step();
    }
    // One frame in which the finger moved by d (pressed the frame before).
    void Swipe(Vec2 d) {
        // The press gets a frame of its own, so the next frame measures a movement and not a first
        // touch.
        play.tw.PointerDown({0, 0});
        play.tw.Step();
        play.tw.PointerMove(d);  // from the origin, so 0.1 stays exactly 0.1
        play.tw.Step();
    }
    void Release() {
        play.tw.PointerUp();
        play.tw.Step(2);
    }

    testing_support::PlayWorld play;
    TouchMovement* touch = nullptr;
};

TEST_F(TouchMovementTest, FingerMovementGivesTheDominantDirectionAndAlwaysTheFullMagnitude) {
    EXPECT_EQ(touch->inputType, TouchMovement::InputType::Touch) << "forced at creation";
    EXPECT_TRUE(touch->useTouch);
    // The axis with the larger absolute value decides and its sign picks the side: (-12, 3) gives
    // left because 12 > 3, and (-1, -7) gives down.
    struct Case {
        Vec2 move;
        Direction direction;
    } cases[] = {
        {{-12, 3}, Direction::left},  {{12, 3}, Direction::right}, {{1, 7}, Direction::up},
        {{-1, -7}, Direction::down},  {{4, -4}, Direction::none},  // a tie counts for neither
        {{0.1f, 0}, Direction::none},                              // not above minMovement
        {{0, 0}, Direction::none},                                 // resting finger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
        Swipe(c.move);
        EXPECT_EQ(touch->direction, c.direction);
        // This holds for the cases without a direction too; delta drops to 0 only once the finger
        // is lifted.
        EXPECT_EQ(touch->delta, touch->maxDelta);
        Release();
        EXPECT_EQ(touch->direction, Direction::none) << "no finger";
        EXPECT_EQ(touch->delta, 0);
    }
}

TEST_F(TouchMovementTest, ArrowKeysInTheirOrderLeftRightUpDown) {
    touch->inputType = TouchMovement::InputType::Arrows;
    touch->maxDelta = 7;
    play.tw.KeyDown(KeyCode::RightArrow);
    // Pressed after the right arrow in the same frame, yet left wins: the fixed order decides, not
    // the order of presses.
    play.tw.KeyDown(KeyCode::LeftArrow);
    play.tw.Step();
    EXPECT_EQ(touch->direction, Direction::left);
    EXPECT_EQ(touch->delta, 7);
    play.tw.KeyUp(KeyCode::LeftArrow);
    play.tw.KeyDown(KeyCode::DownArrow);
    play.tw.Step();
    EXPECT_EQ(touch->direction, Direction::right);
    play.tw.KeyUp(KeyCode::RightArrow);
    play.tw.Step();
    EXPECT_EQ(touch->direction, Direction::down);
    play.tw.KeyUp(KeyCode::DownArrow);
    play.tw.Step();
    EXPECT_EQ(touch->direction, Direction::none);
    EXPECT_EQ(touch->delta, 0);
}

TEST_F(TouchMovementTest, MouseModeCapsTheHorizontalMovementAndKeepsTheDirection) {
    // The finger stays down and leaves the direction at left, which mouse mode must then not
    // touch.
    Swipe({-12, 0});
    ASSERT_EQ(touch->direction, Direction::left);
    touch->inputType = TouchMovement::InputType::Mouse;
    // A move of 9 is capped at 5, 2 passes unchanged and -3 gives 3, so delta is the size of the
    // horizontal movement without its sign.
    for (auto [move, delta] : {std::pair{9.0f, 5.0f}, {2.0f, 2.0f}, {-3.0f, 3.0f}}) {
        play.tw.PointerMove(play.tw.world().input().mousePosition() + Vec2{move, 0});
        play.tw.Step();
        EXPECT_EQ(touch->delta, delta) << move;
        EXPECT_EQ(touch->direction, Direction::left);
    }
    Release();
    EXPECT_EQ(touch->delta, 0);
}

TEST_F(TouchMovementTest, PausesWhileNoLevelIsInPlay) {
    Swipe({-12, 0});
    play.gm->SetGameOver(true);
    // A long move to the right would turn the direction if input were still read.
    play.tw.PointerMove({900, 500});
    play.tw.Step();
    EXPECT_EQ(touch->direction, Direction::left);
    Release();
    EXPECT_EQ(touch->delta, touch->maxDelta) << "kept from the last frame in play";
}

TEST_F(TouchMovementTest, ASecondInstanceRemovesItsObject) {
    play.tw.Add<TouchMovement>("Later");
    play.tw.Step();
    EXPECT_EQ(TouchMovement::Instance.get(), touch);
    EXPECT_EQ(play.tw.world().Find("Later"), nullptr);
}

}  // namespace
