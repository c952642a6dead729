#pragma once
// A trigger volume in the level: as a fail zone it loses the level when the character enters
// it; otherwise it starts the pulse of whatever on its layers entered it.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class GameManager;

class LevelFailTrigger final : public platform::Component {
  public:
    bool fail = false;
    platform::LayerMask collisionLayer;

    void onFirstFrame() override;
    void onOverlapBegin(platform::Collider& other) override;

  private:
    platform::Ref<GameManager> game;
};

}  // namespace game
