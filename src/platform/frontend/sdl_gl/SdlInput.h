#pragma once
// Turns SDL events into the engine's raw input: the left mouse button or the first finger as
// the primary pointer (in screen points, origin bottom left), keys as KeyCodes, and window
// size changes into Screen::SetSize. It is the world's input source while the window runs;
// a source that fed the world before (a scripted timeline) is fed after it each frame.

#include "platform/core/World.h"
#include "platform/input/KeyCode.h"

#include <SDL.h>

#include <optional>

namespace platform {

class InputState;

class SdlInput final : public InputSource {
  public:
    SdlInput(SDL_Window* window, InputSource* next) : window_(window), next_(next) {}

    // Applies the pending events, then next's input for the frame.
    void Feed(InputState& input, int64_t frame) override;
    // The player closed the window or pressed Escape.
    bool quitRequested() const { return quitRequested_; }
    InputSource* next() const { return next_; }

    static std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

  private:
    void UpdateScreenSize();

    SDL_Window* window_;
    InputSource* next_;
    bool quitRequested_ = false;
    std::optional<SDL_FingerID> finger_;  // the finger acting as the pointer
};

}  // namespace platform
