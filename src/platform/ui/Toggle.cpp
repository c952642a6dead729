/*
 * Flips the switch on a click, keeps its graphic in step and reports changes to the bound calls.
 */
#include "platform/ui/Toggle.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiEventCodec.h"

namespace platform {

void Toggle::OnPointerClick(const PointerEvent&) {
    if (interactable) SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the present state does nothing, so a listener that sets it again can't cause endless
    // calls.
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    // Runs last, so listeners already see the new state and graphic.
    onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.get()) g->SetActive(isOn);
}

SKIPPERHOP_COMPONENT(Toggle, "Toggle") {
    t.Field("interactable", &Toggle::interactable);
    t.Field("isOn", &Toggle::isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace platform
