/*
 * Adds a ring that is shown only during a press to the base Joystick, which still handles the drag
 * and the release. Activation and deactivation pair the subscription to the static OnLevelEnd
 * event, so the event holds this stick only while it is active.
 */
#include "control/FloatingJoystick.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace platform;

void FloatingJoystick::onActivate() {
    GameManager::OnLevelEnd.Add<&FloatingJoystick::LevelEnd>(this);
}

void FloatingJoystick::onDeactivate() {
    GameManager::OnLevelEnd.Remove<&FloatingJoystick::LevelEnd>(this);
}

void FloatingJoystick::Start() {
    Joystick::Start();
    ShowRing(false);
}

void FloatingJoystick::ShowRing(bool shown) {
    if (RectTransform* ring = background.get()) ring->gameObject().SetActive(shown);
}

void FloatingJoystick::OnPointerDown(const PointerEvent& e) {
    // The ring is placed before it is shown, so it does not appear at the spot of the previous
    // press.
    if (RectTransform* ring = background.get())
        ring->anchoredPosition = ScreenPointToAnchoredPosition(e.position);
    ShowRing(true);
    Joystick::OnDrag(e);
}

void FloatingJoystick::OnPointerUp(const PointerEvent& e) {
    ShowRing(false);
    Joystick::OnPointerUp(e);
}

void FloatingJoystick::LevelEnd() {
    // A press and release of nowhere in particular, as the event system would deliver them,
    // to every handler on this object.
    const PointerEvent e{};
    // Two passes: every handler on the object gets its press before the first of them gets a
    // release.
    for (const auto& c : gameObject().components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) h->OnPointerDown(e);
    for (const auto& c : gameObject().components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) h->OnPointerUp(e);
}

SKIPPERHOP_COMPONENT(FloatingJoystick, "FloatingJoystick", platform::Joystick) {
    t.Inherit<Joystick>();
    t.Callable("LevelEnd", &FloatingJoystick::LevelEnd);
}

}  // namespace game
