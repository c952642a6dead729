#pragma once
// Pops its object each time it is shown: the scale grows to a peak on physics steps and falls
// back to rest. It can stay at the peak, vanish afterwards (peak 1.3, shrink to nothing and
// hide), and push a body when the pop ends.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"

namespace platform {
class Rigidbody;
}

namespace game {

class ScaleUpOnEnable final : public platform::Component {
  public:
    platform::Vec3 force;
    bool noSound = false;
    float _maxScale = 1.7f;
    float startScale = 0;
    bool stayThick = false;
    platform::Ref<platform::Rigidbody> rb;
    bool scale = false;
    float m_speed = -1;
    float delayTimer = 0;
    bool dontUseStartScale = false;
    bool disable = false;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void Scale();
    platform::Routine ScaleUpDown();

    float rate() const { return scaleSpeed; }
    platform::Vec3 restingScale() const { return scaleVector; }

  private:
    float _minScale = 1;
    float scaleSpeed = 8;
    platform::WaitForPhysicsStep waitFrame;
    platform::RoutineHandle coro;
    platform::Vec3 scaleVector{1, 1, 1};
};

}  // namespace game
