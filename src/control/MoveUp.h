#pragma once
// Rises its object by dy from where it was activated, easing: each frame closes
// deltaTime × moveSpeed of the remaining gap, until it is no longer below that height.

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace game {

class MoveUp final : public platform::Component {
  public:
    float dy = 0;
    float moveSpeed = 1;

    void onActivate() override;
    void onFrame() override;

  private:
    platform::Vec3 startPos;
};

}  // namespace game
