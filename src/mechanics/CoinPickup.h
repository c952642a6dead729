#pragma once
// A coin lying in the level: the character (tagged "Player") picks it up while a level runs,
// which credits amount coins to the level and the player and hides the coin.

#include "platform/core/Component.h"

#include <cstdint>

namespace game {

class CoinPickup final : public platform::Component {
  public:
    int32_t amount = 1;

    void onOverlapBegin(platform::Collider& other) override;
};

}  // namespace game
