#pragma once
// Slides its object back and forth along x, up to 6 units either side of where it started,
// at speed (a speed below 1 is drawn at random from 1 to 15, in a random direction). On its
// own it moves its transform every frame; with a Rigidbody (kinematic) on its object it moves
// the body through MovePosition every physics step instead, so what stands on it is pushed and
// carried, and the body's interpolate setting keeps the motion smooth on screen.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace platform {
class Rigidbody;
}

namespace game {

class MovingPlatform final : public platform::Component {
  public:
    float speed = 0;

    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;

    float currentSpeed() const { return _speed; }
    platform::Vec3 start() const { return startPosition; }
    platform::Vec3 direction() const { return movingVector; }

  private:
    // The next position dt on from p, turning at either end.
    platform::Vec3 Advance(platform::Vec3 p, float dt);

    platform::Vec3 movingVector{1, 0, 0};
    int32_t maxDeltaMovement = 6;
    platform::Vec3 startPosition;
    float _speed = 0;
    platform::Ref<platform::Rigidbody> body_;
    platform::Vec3 bodyAt_;  // where the body was last sent
};

}  // namespace game
