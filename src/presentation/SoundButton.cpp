/*
 * Sets two icons from the listener's volume whenever the object is activated, and flips both on
 * request without touching the volume itself.
 */
#include "presentation/SoundButton.h"

#include "platform/audio/AudioListener.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"

namespace game {

using namespace platform;

void SoundButton::onActivate() {
    const float volume = AudioListener::volume();
    if (GameObject* on = activeObject.get()) on->SetActive(volume > 0.5f);
    if (GameObject* off = disableObject.get()) off->SetActive(volume < 0.5f);
}

// Each icon flips from its own current state, so the two trade places only if exactly one of them
// was showing. An unset reference is skipped.
void SoundButton::ToggleButton() {
    for (const Ref<GameObject>& icon : {activeObject, disableObject}) {
        if (GameObject* o = icon.get()) o->SetActive(!o->activeInHierarchy());
    }
}

SKIPPERHOP_COMPONENT(SoundButton, "SoundButton") {
    t.Field("activeObject", &SoundButton::activeObject).Doc("shown while the sound is on");
    t.Field("disableObject", &SoundButton::disableObject).Doc("shown while the sound is off");
    t.Callable("ToggleButton", &SoundButton::ToggleButton);
}

}  // namespace game
