#pragma once
// Starts a waypoint run when the character (tagged "Player") first enters this trigger: the
// mover runs moveTransform through its own points at moveSpeed.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class LerpMultipleWaypoints;

class StartWaypointRun final : public platform::Component {
  public:
    platform::Ref<LerpMultipleWaypoints> mover;
    platform::Ref<platform::Transform> moveTransform;
    float moveSpeed = 1;

    void onOverlapBegin(platform::Collider& other) override;

  private:
    bool started = false;
};

}  // namespace game
