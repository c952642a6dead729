#include "platform/ui/Joystick.h"

#include "platform/content/TypeRegistry.h"
#include "platform/input/Input.h"

namespace platform {

Vec2 Joystick::Direction() const {
    const Vec2 v = Input::stick();
    const float length = v.Magnitude();
    return length > 1 ? v / length : v;
}

SKIPPERHOP_COMPONENT(Joystick, "Joystick") {}

}  // namespace platform
