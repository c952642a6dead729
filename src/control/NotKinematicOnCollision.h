#pragma once
// Knocks a set of bodies loose when something on collisionLayer runs into this object.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class Dismount;

class NotKinematicOnCollision final : public platform::Component {
  public:
    platform::LayerMask collisionLayer;
    platform::Ref<Dismount> dismount;

    void onContactBegin(platform::Collision& collision) override;
    void DismountObjects();
};

}  // namespace game
