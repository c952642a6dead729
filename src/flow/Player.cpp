/*
 * Moves the player's progress between the component's fields and the save. Saving hands the
 * component to SaveSystem, which turns it into a record; loading copies a record back field by
 * field, or sets defaults when there is none. The field list here has to stay in step with
 * PlayerData and with SaveSystem's Encode and Decode.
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
    // An empty result covers several cases, among them a file that cannot be read and one holding
    // another object; a missing file normally comes back as a fresh default record instead.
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
    // These match PlayerData's own defaults, not this class's initialisers, which start level at 0
    // and vibration at false.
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
    t.Field("level", &Player::level).Doc("the level number to play next, from 1; saved");
    t.Field("highscore", &Player::highscore).Doc("the best score reached; saved");
    t.Field("coins", &Player::coins).Doc("the coins the player holds; saved");
    t.Field("maxEnergy", &Player::maxEnergy)
        .Doc("saved with the player's progress; nothing in play reads it");
    t.Field("energyFillrate", &Player::energyFillrate)
        .Doc("saved with the player's progress; nothing in play reads it");
    t.Field("maxSpeed", &Player::maxSpeed)
        .Doc("saved with the player's progress; nothing in play reads it");
    t.Field("acceleration", &Player::acceleration)
        .Doc("saved with the player's progress; nothing in play reads it");
    t.Field("deceleration", &Player::deceleration)
        .Doc("saved with the player's progress; nothing in play reads it");
    t.Field("vibration", &Player::vibration).Doc("whether haptics are on; saved");
    t.Field("tutorialPlayed", &Player::tutorialPlayed)
        .Doc("whether the first-run tutorial has been shown; saved");
    t.Field("failCounter", &Player::failCounter)
        .Doc("levels lost in a row, for the skip button; saved");
    t.Callable("SavePlayer", &Player::SavePlayer);
}

}  // namespace game
