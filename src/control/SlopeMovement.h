#pragma once
// Follows slopes: every frame the character's height eases towards the ground under its
// ground checker plus groundOffset. Over a gap deeper than the ray reaches it is left alone.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

class SlopeMovement final : public platform::Component {
  public:
    platform::Ref<platform::Transform> _groundChecker;
    float GroundDistance = 0;
    float slopeSpeed = 0;
    float groundOffset = 0;
    platform::LayerMask GroundLayer;

    void onFrame() override;

  private:
    void MoveSlope();

    platform::RaycastHit hit;
};

}  // namespace game
