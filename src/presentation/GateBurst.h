#pragma once
// What a player sees when a gate is taken: a burst of particles at the gate and the change it
// made to the stack, "+N" or "-N", rising from the gate's label. It watches its own gate (the
// gate shuts its trigger once it has fired) and the stack around each firing, so the gates'
// rules stay theirs alone.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace platform {
class Collider;
class ParticleEmitter;
}  // namespace platform

namespace game {

class GateBurst final : public platform::Component {
  public:
    platform::Ref<platform::ParticleEmitter> burst;  // may be absent

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    // The change shown for the last firing; 0 before any.
    int32_t shownChange() const { return shown_; }

  private:
    void GateFired();

    platform::Ref<platform::Collider> trigger_;
    bool pending_ = false;
    int32_t before_ = 0;
    int32_t shown_ = 0;
};

}  // namespace game
