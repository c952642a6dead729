#pragma once

// The stored form of the player's progress: the same eleven fields as Player, in the same
// order, so the save file can be written and read without the component.

#include "platform/core/Ref.h"

#include <cstdint>

namespace game {

class Player;

class PlayerData {
  public:
    // The record a first start begins from.
    PlayerData() = default;
    // Every field copied from player; the default record when it is absent or destroyed.
    explicit PlayerData(platform::Ref<Player> player);

    int32_t level = 1;
    int32_t highscore = 0;
    int32_t coins = 0;
    float maxEnergy = 0.0f;
    float energyFillrate = 0.0f;
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    float deceleration = 0.0f;
    bool vibration = true;
    bool tutorialPlayed = false;
    int32_t failCounter = 0;
};

}  // namespace game
