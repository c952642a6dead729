#pragma once
// Holds a body at its start point from each level preparation and lets the simulation move it
// again when play starts, so a character that lives in the scene begins every level afresh.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Rigidbody;
}

namespace game {

class ResetPositionOnPrepareLevel final : public platform::Component {
  public:
    platform::Ref<platform::Rigidbody> rb;

    void onActivate() override;
    void onDeactivate() override;

    platform::Vec3 startPoint() const { return startPos; }

  private:
    void Prepare();
    void StartLevel();

    // (1, 1, 1) marks the point as not captured yet.
    platform::Vec3 startPos{1, 1, 1};
};

}  // namespace game
