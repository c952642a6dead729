/*
 * Keeps the on state and its graphic in step, and runs the bound calls when a click or SetIsOn
 * changes the state.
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
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    // Runs last, so the calls already find the new state and graphic.
    onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    // Reads isOn, which must therefore be stored before this is called.
    if (GameObject* g = graphic.get()) g->SetActive(isOn);
}

SKIPPERHOP_COMPONENT(Toggle, "Toggle") {
    t.Field("interactable", &Toggle::interactable).Doc("whether a tap flips it");
    t.Field("isOn", &Toggle::isOn).Doc("whether it is on");
    t.Field("graphic", &Toggle::graphic).Doc("shown while it is on");
    t.Field("onValueChanged", &Toggle::onValueChanged).Doc("the calls run when it flips");
}

}  // namespace platform
