// Real SDL touch events reach the game as the first touch with its movement per frame; the
// mouse copies SDL makes of a finger are not counted twice.

#include "platform/frontend/sdl_gl/SdlInput.h"
#include "platform/input/InputState.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// SDL gives finger positions as fractions of the window, with y growing downwards.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// SDL_TOUCH_MOUSEID is how SDL marks a mouse event it made from a touch, which lets the input code
// tell it from a real click.
void PushTouchMouse(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    SDL_PushEvent(&e);
}

TEST(SdlTouch, TheFirstFingerIsTheTouchWithItsMovementPerFrame) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Screen::SetSize(540, 960);
    SdlInput sdl(nullptr, nullptr);
    InputState input;
    int64_t frameNumber = 0;
    // One game frame: Feed takes in the queued events, then Sample turns them into this frame's
    // state. Events must be pushed before the call to count for it.
    const auto frame = [&] {
        sdl.Feed(input, ++frameNumber);
        ASSERT_FALSE(sdl.quitRequested());
        input.Sample(1.0f / 60);
    };

    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    PushTouchMouse(10, 10);  // SDL's copy of the same touch
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // 0.25 * 540 = 135, and y is flipped: (1 - 0.75) * 960 = 240.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{135, 240})) << "origin at the bottom left";
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    PushFinger(SDL_FINGERMOTION, 7, 0.3f, 0.7f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);  // a second finger does not take over
    PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.1f);
    frame();
    // The first finger moved 0.05 of each side: 0.05 * 540 = 27 and 0.05 * 960 = 48, positive
    // because moving up the screen raises y.
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 27, 1e-3f);
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.y, 48, 1e-3f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);

    frame();
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    PushFinger(SDL_FINGERUP, 8, 0.8f, 0.1f);
    frame();
    EXPECT_TRUE(input.GetMouseButton(0)) << "the other finger's release changes nothing";
    // The release is reported in its own frame, and the touch is gone only in the frame after.
    PushFinger(SDL_FINGERUP, 7, 0.3f, 0.7f);
    frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    frame();
    EXPECT_EQ(input.touchCount(), 0);

    // The screen size is static, so it is put back for tests that run later in the same process.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    SDL_Quit();
}

}  // namespace
