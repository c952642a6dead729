#pragma once
// Fires the animation trigger "activate" each time something on playerLayer enters.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class EnableOnTrigger final : public platform::Component {
  public:
    platform::Ref<platform::GameObject> enableObject;
    platform::LayerMask playerLayer;
    platform::Ref<platform::Animator> animator;

    void onOverlapBegin(platform::Collider& other) override;

  private:
    static constexpr const char* activateHash = "activate";
};

}  // namespace game
