#pragma once
// An on-screen stick as controllers read it: a 2D input no longer than 1, and its horizontal
// and vertical readings, each -1 .. 1. The input is the input state's stick (a gamepad, or a
// scripted timeline); finger-driven variants derive from this control.

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace platform {

class Joystick : public Component {
  public:
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;
};

}  // namespace platform
