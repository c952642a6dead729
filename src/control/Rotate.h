#pragma once
// Spins its object every physics step: about its local axes at directionVector × speed
// degrees per second, or (fixOneAxis) about the vertical axis only, at speed degrees per
// second.

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace game {

class Rotate final : public platform::Component {
  public:
    platform::Vec3 directionVector;
    float speed = 1;
    bool fixOneAxis = false;
    bool optionTwo = false;
    platform::Vec3 fixAxis;

    void onPhysicsStep() override;

  private:
    float y = 0;
};

}  // namespace game
