#pragma once
// The finish line: the first crossing plays its effects and wins the level.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class ParticleEmitter;
}

namespace game {

class GameManager;

class Meta final : public platform::Component {
  public:
    platform::LayerMask layer;
    std::vector<platform::Ref<platform::ParticleEmitter>> particles;

    void onFirstFrame() override;
    void onOverlapBegin(platform::Collider& other) override;

    void WinAnimation();

  private:
    platform::Ref<GameManager> game;
    // The line has been crossed; never cleared (a level loaded again brings a fresh line).
    bool triggered = false;
};

}  // namespace game
