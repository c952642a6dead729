#pragma once
// A level ending of its own: when the character (tagged "Player") reaches it, the chest
// credits its coins, wins the level and opens.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace platform {
class Animator;
}

namespace game {

class GameManager;

class TreasureChest final : public platform::Component {
  public:
    platform::Ref<platform::Animator> anim;
    int32_t amountOfCoins = 0;

    void onFirstFrame() override;
    void onOverlapBegin(platform::Collider& other) override;

  private:
    void OpenChest();

    static constexpr const char* openKey = "open";
    platform::Ref<GameManager> game;
};

}  // namespace game
