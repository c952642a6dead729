#pragma once
// Lifts a rigid-body character up steps: each physics step, for straight ahead and two
// directions about 56 degrees to either side, a low ray that meets something where the high
// ray meets nothing is a step, and the body rises stepHeight units per second, on top of
// whatever move the walker on the same body asks for in that step.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody;
}

namespace game {

class StairClimb final : public platform::Component {
  public:
    platform::LayerMask groundLayer;
    platform::Ref<platform::GameObject> stepRayUpper;
    platform::Ref<platform::GameObject> stepRayLower;
    float stepHeight = 0.3f;
    float stepSmooth = 2;
    float maxDist = 0;

    void onCreate() override;
    void onPhysicsStep() override;

  private:
    void stepClimb();

    platform::Ref<platform::Rigidbody> rb;
};

}  // namespace game
