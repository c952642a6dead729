#pragma once
// Hides its own object when something on collisionLayer enters it.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"

namespace game {

class RemoveOnTriggerEnter final : public platform::Component {
  public:
    platform::LayerMask collisionLayer;

    void onOverlapBegin(platform::Collider& other) override;
};

}  // namespace game
