/*
 * Brings pointer clicks and direct calls of Click through the same checks, then traces the press
 * and runs the bound calls.
 */
#include "platform/ui/Button.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Trace.h"
#include "platform/ui/UiEventCodec.h"

namespace platform {

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    Trace::Global().WriteLazy("click", [&] {
        return nlohmann::json{{"button", gameObject().Path()}};
    });
    // Runs after the trace line, so the click stands before whatever the calls themselves write.
    onClick.Invoke();
}

SKIPPERHOP_COMPONENT(Button, "Button") {
    t.Field("interactable", &Button::interactable).Doc("whether a tap presses it");
    t.Field("onClick", &Button::onClick).Doc("the calls run when it is pressed");
}

}  // namespace platform
