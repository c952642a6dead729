#pragma once
// Gives a stack item its own fixed place in the trail's cloud: a random point inside the unit
// sphere, drawn once when the item is created.

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace game {

class RandomSpherePoint final : public platform::Component {
  public:
    platform::Vec3 point;

    void onCreate() override;
};

}  // namespace game
