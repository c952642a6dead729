/*
 * Offers static queries with no data of their own, so game code can ask about input without
 * holding a world or an InputState.
 */
#pragma once
// Game code's view of the current world's input state.

#include "platform/input/InputState.h"

namespace platform {

class Input {
  public:
    // Button 0 alone can read as pressed; other numbers give false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static Vec2 stick();
};

}  // namespace platform
