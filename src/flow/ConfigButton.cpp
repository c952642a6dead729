/*
 * Opens and closes a group of buttons by setting flags that each Configbtn acts on in its own
 * onFrame. open_ changes at once, ahead of the animation, so a toggle in mid-animation reverses
 * it.
 */
#include "flow/ConfigButton.h"

#include "flow/Configbtn.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"

namespace game {

void ConfigButton::OpenConfig() {
    open_ = true;
    for (const auto& ref : buttons) {
        platform::GameObject* button = ref.get();
        if (!button) continue;
        button->SetActive(true);
        if (auto* c = button->GetComponent<Configbtn>()) {
            // Activation alone would not turn round a button that is still active and shrinking.
            // shrink must be cleared as well, or Configbtn would start shrinking as soon as it had
            // grown.
            c->grow = true;
            c->shrink = false;
        }
    }
}

// The buttons are not hidden here; Configbtn deactivates its object when it has shrunk. grow is
// cleared because its onFrame tests that flag first.
void ConfigButton::CloseConfig() {
    open_ = false;
    for (const auto& ref : buttons) {
        platform::GameObject* button = ref.get();
        if (!button) continue;
        if (auto* c = button->GetComponent<Configbtn>()) {
            c->shrink = true;
            c->grow = false;
        }
    }
}

void ConfigButton::ToggleConfig() {
    if (open_) {
        CloseConfig();
    } else {
        OpenConfig();
    }
}

SKIPPERHOP_COMPONENT(ConfigButton, "ConfigButton") {
    t.Field("buttons", &ConfigButton::buttons)
        .Doc("the settings panel's buttons (sound, haptics), shown and hidden together");
    t.Callable("OpenConfig", &ConfigButton::OpenConfig);
    t.Callable("CloseConfig", &ConfigButton::CloseConfig);
    t.Callable("ToggleConfig", &ConfigButton::ToggleConfig);
}

}  // namespace game
