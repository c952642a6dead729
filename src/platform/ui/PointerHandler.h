#pragma once
// Implemented by components that react to the pointer on a UI element (buttons, toggles, the
// joystick). The event system finds them on the element under the pointer or its parents.

#include "platform/math/Vec2.h"

namespace platform {

class GameObject;

struct PointerEvent {
    Vec2 position;                  // screen point
    Vec2 pressPosition;             // where the press began
    Vec2 delta;                     // movement since the last event
    GameObject* pressed = nullptr;  // the element the press began on
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up on the same element.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace platform
