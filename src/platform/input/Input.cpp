/*
 * Forwards each static query to the InputState of the current world. The world is looked up again
 * on every call and nothing is cached, so answers follow a change of world at once, and a current
 * world is needed before the first call.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"

namespace platform {

namespace {
const InputState& State() {
    return World::Current().input();
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return State().GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    return State().GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
    return State().GetMouseButtonUp(button);
}
Vec2 Input::mousePosition() {
    return State().mousePosition();
}
int Input::touchCount() {
    return State().touchCount();
}
Touch Input::GetTouch(int index) {
    return State().GetTouch(index);
}
bool Input::GetKey(KeyCode key) {
    return State().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().GetKeyUp(key);
}
// Axis and button names are matched exactly, including case; an unknown name reads as 0 or false.
float Input::GetAxis(std::string_view name) {
    return State().GetAxis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return State().GetAxisRaw(name);
}
bool Input::GetButton(std::string_view name) {
    return State().GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return State().GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return State().GetButtonUp(name);
}

Vec2 Input::stick() {
    return State().stick();
}

}  // namespace platform
