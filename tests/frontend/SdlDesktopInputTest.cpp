// A gamepad, focus loss and Alt+Enter as SDL delivers them: the gamepad presses the keys the
// project binds and moves the stick, focus loss and minimising reach the game, and Alt+Enter is
// taken by the window rather than read as Enter.

#include "platform/frontend/sdl_gl/SdlInput.h"
#include "platform/input/InputState.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

void PushButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    SDL_PushEvent(&e);
}

void PushAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

class SdlDesktopInput : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
    void Frame() {
        sdl.Feed(input, ++frame);
        input.Sample(1.0f / 60);
    }
    SdlInput sdl{nullptr, nullptr};
    InputState input;
    int64_t frame = 0;
};

}  // namespace

TEST_F(SdlDesktopInput, AGamepadPressesTheBoundKeysAndMovesTheStick) {
    const std::pair<Uint8, KeyCode> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::Space},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::LeftShift},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
    };
    for (const auto& [button, key] : buttons) {
        PushButton(SDL_CONTROLLERBUTTONDOWN, button);
        Frame();
        EXPECT_TRUE(input.GetKeyDown(key)) << static_cast<int>(button);
        PushButton(SDL_CONTROLLERBUTTONUP, button);
        Frame();
        EXPECT_TRUE(input.GetKeyUp(key)) << static_cast<int>(button);
    }

    // Full right and full up (SDL's y grows downwards); a resting stick's small offset is 0.
    PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PushAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Frame();
    EXPECT_EQ(input.stick(), (Vec2{1, 1}));
    PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    PushAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick is not the walker's
    Frame();
    EXPECT_EQ(input.stick(), (Vec2{0, 1}));
}

TEST_F(SdlDesktopInput, FocusLossAndMinimisingReachTheGameUnlessReplayingAndAltEnterIsNoEnter) {
    for (const Uint8 event :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        PushWindow(event);
        Frame();
        EXPECT_TRUE(input.focusLost()) << static_cast<int>(event);
        Frame();
        EXPECT_FALSE(input.focusLost()) << "only in the frame it happened";
    }
    sdl.SetReportFocusLoss(false);  // a replay
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(input.focusLost());

    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(sdl.TakeFullscreenChord());
    EXPECT_FALSE(sdl.TakeFullscreenChord()) << "taken once";
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(sdl.TakeFullscreenChord());
}
