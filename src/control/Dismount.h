#pragma once
// A set of bodies held in place until something knocks them loose: DismountObjects makes
// them dynamic, plays the obstacle-hit feedback and removes this component, so it works once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class Rigidbody;
}

namespace game {

class Dismount final : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Rigidbody>> otherObjects;

    void DismountObjects();
};

}  // namespace game
