#pragma once
// The sound control: shows the sound-on or sound-off icon and swaps them when tapped.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace game {

class SoundButton final : public platform::Component {
  public:
    platform::Ref<platform::GameObject> activeObject;
    platform::Ref<platform::GameObject> disableObject;

    void onActivate() override;
    void ToggleButton();
};

}  // namespace game
