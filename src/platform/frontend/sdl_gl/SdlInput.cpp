/*
 * Drains SDL's event queue on each Feed and queues what it finds on the InputState as keys, a
 * stick position or one pointer. Mouse and finger positions are both turned into drawable pixels
 * and then into points of the portrait frame. The open controllers, the tracked finger and the
 * last stick position live on between frames, because an SDL event tells only what changed. Quit
 * and fullscreen requests are kept as flags for the owner to read. The next source is fed last, so
 * what it queues comes after the live input.
 */
#include "platform/frontend/sdl_gl/SdlInput.h"

#include "platform/frontend/sdl_gl/PortraitFrame.h"
#include "platform/input/InputState.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace platform {

namespace {
// Below this much of its travel a stick reads as centred: worn sticks rest slightly off.
constexpr float kStickDeadZone = 0.2f;
}  // namespace

// Neither pointer is owned: the destructor closes only controllers. Both may be null, and Feed
// checks each before it uses it.
SdlInput::SdlInput(SDL_Window* window, InputSource* next) : window_(window), next_(next) {
    // Controllers plugged in before the window opened arrive as added events too.
    SDL_GameControllerEventState(SDL_ENABLE);
}

// CloseController drops a handle from the list as it closes it, so no handle is closed twice here.
SdlInput::~SdlInput() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Takes a device index, which SDL uses only for finding and opening a device. A joystick that is
// no game controller, or one that fails to open, leaves the list as it was.
void SdlInput::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back(c);
}

// A removal names the joystick's instance id, not its device index, so the id is looked up through
// each open handle. The handle is closed inside the test, which erase_if runs once for each entry,
// just before the entry goes.
void SdlInput::CloseController(SDL_JoystickID id) {
    std::erase_if(controllers_, [id](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != id) return false;
        SDL_GameControllerClose(c);
        return true;
    });
}

// Buttons without a key here give nullopt, and Feed drops them.
std::optional<KeyCode> SdlInput::KeyFromControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::LeftShift;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        default:
            return std::nullopt;
    }
}

std::optional<KeyCode> SdlInput::KeyFromSdl(SDL_Keycode key) {
    // Works by offset: SDLK_c is 2 past SDLK_a, so it becomes the KeyCode 2 past A. KeyCode must
    // therefore keep its letters consecutive and in alphabetical order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    // The same offset rule, counted from 0: SDLK_7 gives Alpha0 + 7, so the Alpha codes must run
    // from 0 to 9 without gaps.
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_F11:
            return KeyCode::F11;
        default:
            return std::nullopt;
    }
}

// The UI's screen is the portrait frame inside the window, not the whole drawable, so the frame's
// size is what gets stored.
void SdlInput::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const FrameRect frame = PortraitFrame(w, h);
    Screen::SetSize(frame.width, frame.height);
}

void SdlInput::Feed(InputState& input, int64_t frame) {
    // Window coordinates have y down and may differ from drawable pixels on dense screens;
    // screen points count from the bottom left of the game's frame inside the window.
    // Without a window (a test feeding events) the screen is the whole drawable.
    int dw = Screen::width(), dh = Screen::height();
    if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Keeps both sides at 1 or more, so the frame is never worked out from an empty drawable.
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    const FrameRect shown = PortraitFrame(dw, dh);
    // Flips y and takes off the frame's corner. With dh 1000 and a frame at x 200, y 0, a point at
    // 500 across and 300 down becomes (300, 700).
    const auto fromDrawable = [&](float px, float pyDown) {
        return Vec2{px - static_cast<float>(shown.x),
                    static_cast<float>(dh) - pyDown - static_cast<float>(shown.y)};
    };
    // Scales window units up to drawable pixels: in a window 400 wide with an 800 pixel drawable,
    // x 100 becomes 200.
    const auto toScreen = [&](float x, float y) {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        const float sx = static_cast<float>(dw) / static_cast<float>(w > 0 ? w : 1);
        const float sy = static_cast<float>(dh) / static_cast<float>(h > 0 ? h : 1);
        return fromDrawable(x * sx, y * sy);
    };
    // SDL gives finger positions as fractions of the window, 0 to 1, so they need the drawable's
    // size and not the window's.
    const auto fingerToScreen = [&](float nx, float ny) {
        return fromDrawable(nx * static_cast<float>(dw), ny * static_cast<float>(dh));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only sets the flag; the events behind it in the queue are still handled.
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                // Hidden is also a browser's page going out of sight (another tab, a phone
                // put away): the game pauses there as well.
                if (reportFocusLoss_ && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                         e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                         e.window.event == SDL_WINDOWEVENT_HIDDEN))
                    input.QueueFocusLost();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device, which is a device index; for a removed one below, it is an
                // instance id.
                OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                CloseController(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // A button enters as a plain key, so the game cannot tell A from the space bar.
                if (const std::optional<KeyCode> key = KeyFromControllerButton(e.cbutton.button))
                    e.type == SDL_CONTROLLERBUTTONDOWN ? input.QueueKeyDown(*key)
                                                       : input.QueueKeyUp(*key);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // Only the left stick is read; the right stick and the triggers stop here.
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
                    e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                    break;
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                // The dead zone works on each axis by itself and does not rescale the rest: 6000
                // reads as 0.18 and becomes 0, while 7000 stays 0.21.
                if (std::fabs(v) < kStickDeadZone) v = 0;
                // SDL's y grows downwards; the stick's up is +1.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    leftStick_.x = v;
                else
                    leftStick_.y = -v;
                // An event carries one axis; leftStick_ remembers the other, so a full position is
                // queued each time.
                input.QueueStick(leftStick_);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; their synthesised mouse copies are ignored.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input.QueuePointerDown(
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                } else {
                    input.QueuePointerUp(
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Moves are queued whether or not the button is held.
                input.QueuePointerMove(
                    toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
                // While one finger is the pointer, further fingers are ignored.
                if (finger_) break;
                finger_ = e.tfinger.fingerId;
                input.QueuePointerDown(fingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                // An empty finger_ equals no id, so moves of untracked fingers fall through.
                if (finger_ == e.tfinger.fingerId)
                    input.QueuePointerMove(fingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (finger_ != e.tfinger.fingerId) break;
                // Frees the pointer for the next finger that goes down. A second finger already
                // resting on the screen does not take over.
                finger_.reset();
                input.QueuePointerUp(fingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key counts as one press, so SDL's repeats are dropped.
                if (e.key.repeat) break;
                // Alt+Enter switches the screen mode; it is no Enter for the game.
                if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                    // Only the press sets the flag, but the break below also swallows the release
                    // while Alt is held.
                    if (e.type == SDL_KEYDOWN) fullscreenChord_ = true;
                    break;
                }
                const std::optional<KeyCode> key = KeyFromSdl(e.key.keysym.sym);
                if (!key) break;
                e.type == SDL_KEYDOWN ? input.QueueKeyDown(*key) : input.QueueKeyUp(*key);
                break;
            }
            default:
                break;
        }
    }
    if (next_) next_->Feed(input, frame);
}

}  // namespace platform
