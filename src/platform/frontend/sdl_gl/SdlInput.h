#pragma once
// Turns SDL events into the engine's raw input: the left mouse button or the first finger as
// the primary pointer (in screen points, origin bottom left), keys as KeyCodes, and window
// size changes into Screen::SetSize.

#include "platform/input/KeyCode.h"

#include <SDL.h>

#include <optional>

namespace platform {

class InputState;

class SdlInput {
  public:
    explicit SdlInput(SDL_Window* window) : window_(window) {}

    // Applies the pending events; false once the player closed the window or pressed Escape.
    bool Poll(InputState& input);

    static std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

  private:
    void UpdateScreenSize();

    SDL_Window* window_;
    std::optional<SDL_FingerID> finger_;  // the finger acting as the pointer
};

}  // namespace platform
