#pragma once
// Bobs its object up and down about where it stood when switched on: a smooth rise and fall
// of `height` above and below, once every `period` seconds of game time. Purely visual; put
// it on an object without a collider.

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace game {

class Bobber final : public platform::Component {
  public:
    float height = 0.25f;
    float period = 2;

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

  private:
    platform::Vec3 rest;
    float elapsed = 0;
};

}  // namespace game
