#pragma once
// The tap-to-play area of the main menu: holding the pointer on it starts the level.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace game {

class GameManager;

class TapToPlay final : public platform::Component {
  public:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    platform::Ref<GameManager> game_;
    std::vector<platform::GameObject*> hits_;
};

}  // namespace game
