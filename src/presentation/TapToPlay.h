#pragma once
// The tap-to-play area of the main menu: holding the pointer on it starts the level.

#include "platform/core/Component.h"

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
    GameManager* game_ = nullptr;
    std::vector<platform::GameObject*> hits_;
};

}  // namespace game
