#pragma once
// Pops its object (0.1 -> peak -> resting scale) whenever coins are credited; coins credited
// during a pop do not start another.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"

namespace game {

class ScaleUpOnCoinCollect final : public platform::Component {
  public:
    float scaleSpeed = 0;
    float maxScale = 1.5f;

    void onActivate() override;
    void onDeactivate() override;

    void Pop();
    platform::Routine ScaleUpDown();

    bool popping() const { return coro.slot != 0; }

  private:
    platform::WaitForEndOfFrame waitFrame;
    platform::RoutineHandle coro;
    platform::Vec3 scaleVector{1, 1, 1};
};

}  // namespace game
