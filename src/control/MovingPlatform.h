#pragma once
// Slides its object back and forth along x, up to 6 units either side of where it started,
// at speed (a speed below 1 is drawn at random from 1 to 15, in a random direction).

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace game {

class MovingPlatform final : public platform::Component {
  public:
    float speed = 0;

    void onFirstFrame() override;
    void onFrame() override;

    float currentSpeed() const { return _speed; }
    platform::Vec3 start() const { return startPosition; }

  private:
    platform::Vec3 movingVector{1, 0, 0};
    int32_t maxDeltaMovement = 6;
    platform::Vec3 startPosition;
    float _speed = 0;
};

}  // namespace game
