#pragma once

// The player's progress and a few stored tuning values, loaded from the save file when the game
// manager starts and written back at every level finish.

#include "platform/core/Component.h"

#include <cstdint>

namespace game {

class Player : public platform::Component {
  public:
    int32_t level = 0;
    int32_t highscore = 0;
    int32_t coins = 0;
    float maxEnergy = 0.0f;
    float energyFillrate = 0.0f;
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    float deceleration = 0.0f;
    bool vibration = false;
    bool tutorialPlayed = false;
    int32_t failCounter = 0;

    // Bound to a UI control as well as called by the game manager.
    void SavePlayer();
    // Fills the fields from the save file; when it holds no progress record, the defaults apply
    // except tutorialPlayed, which stays as it is.
    void LoadPlayer();
};

}  // namespace game
