/*
 * Moves the progress fields between the component and the save file. Saving hands the component to
 * SaveSystem, which copies it into a PlayerData; loading copies a record back field by field. A
 * new field has to be added to both branches of LoadPlayer and the registration here, and to
 * PlayerData and the encoder and decoder in SaveSystem.
 */
#include "flow/Player.h"

#include "flow/PlayerData.h"
#include "flow/SaveSystem.h"
#include "platform/content/TypeRegistry.h"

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
    // SaveSystem already answers a missing or damaged file with a default record when it can write
    // one. This fallback is for the rest: no data folder, a failed read or write, or a file that
    // holds another object.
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

SKIPPERHOP_COMPONENT(Player, "Player") {
    t.Field("level", &Player::level);
    t.Field("highscore", &Player::highscore);
    t.Field("coins", &Player::coins);
    t.Field("maxEnergy", &Player::maxEnergy);
    t.Field("energyFillrate", &Player::energyFillrate);
    t.Field("maxSpeed", &Player::maxSpeed);
    t.Field("acceleration", &Player::acceleration);
    t.Field("deceleration", &Player::deceleration);
    t.Field("vibration", &Player::vibration);
    t.Field("tutorialPlayed", &Player::tutorialPlayed);
    t.Field("failCounter", &Player::failCounter);
    t.Callable("SavePlayer", &Player::SavePlayer);
}

}  // namespace game
