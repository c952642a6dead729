#pragma once
// Plays a particle effect whenever the pointer is released.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleEmitter;
}

namespace game {

class PlayOnMouseUp final : public platform::Component {
  public:
    platform::Ref<platform::ParticleEmitter> ps;
    void onFrame() override;
};

}  // namespace game
