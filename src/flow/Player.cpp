#include "flow/Player.h"

#include "flow/PlayerData.h"
#include "flow/SaveSystem.h"

namespace game {

void Player::SavePlayer() {
    SaveSystem::SavePlayer(this);
}

void Player::LoadPlayer() {
    const std::optional<PlayerData> data = SaveSystem::LoadPlayer();
    if (data) {
        level = data->level;
        highscore = data->highscore;
        coins = data->coins;
        maxEnergy = data->maxEnergy;
        energyFillrate = data->energyFillrate;
        maxSpeed = data->maxSpeed;
        acceleration = data->acceleration;
        deceleration = data->deceleration;
        vibration = data->vibration;
        tutorialPlayed = data->tutorialPlayed;
        failCounter = data->failCounter;
        return;
    }
    level = 1;
    highscore = 0;
    coins = 0;
    maxEnergy = 0.0f;
    energyFillrate = 0.0f;
    maxSpeed = 0.0f;
    acceleration = 0.0f;
    deceleration = 0.0f;
    vibration = true;
    failCounter = 0;
}

}  // namespace game
