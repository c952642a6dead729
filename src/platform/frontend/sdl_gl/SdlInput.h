#pragma once
// Turns SDL events into the engine's raw input: the left mouse button or the first finger as
// the primary pointer (in screen points, origin bottom left), keys as KeyCodes, and window
// size changes into Screen::SetSize. A game controller plays through the keys the project binds:
// A is Space (flap, jump), B LeftShift (dash), Start Escape (pause), the pad the arrow keys, and
// the left stick is the input state's stick. Losing the focus, being minimised or hidden is told to
// the game, which pauses. It is the world's input source while the window runs; a source that fed
// the world before (a scripted timeline) is fed after it each frame.

#include "platform/core/World.h"
#include "platform/input/KeyCode.h"

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

namespace platform {

class InputState;

class SdlInput final : public InputSource {
  public:
    SdlInput(SDL_Window* window, InputSource* next);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Applies the pending events, then next's input for the frame.
    void Feed(InputState& input, int64_t frame) override;
    // The player closed the window.
    bool quitRequested() const { return quitRequested_; }
    // A replayed timeline plays the same whatever the window's focus does: it tells the game of
    // focus loss itself.
    void SetReportFocusLoss(bool report) { reportFocusLoss_ = report; }
    // Alt+Enter was pressed since the last call (F11 is the project's Fullscreen binding).
    bool TakeFullscreenChord() { return std::exchange(fullscreenChord_, false); }
    InputSource* next() const { return next_; }

    static std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);
    static std::optional<KeyCode> KeyFromControllerButton(Uint8 button);

  private:
    void UpdateScreenSize();
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);

    SDL_Window* window_;
    InputSource* next_;
    bool quitRequested_ = false;
    bool fullscreenChord_ = false;
    bool reportFocusLoss_ = true;
    std::optional<SDL_FingerID> finger_;  // the finger acting as the pointer
    std::vector<SDL_GameController*> controllers_;
    Vec2 leftStick_;
};

}  // namespace platform
