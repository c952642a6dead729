/*
 * Takes a snapshot of a live Player as a plain record. An early return leaves the member
 * initialisers in force, so the result is level 1 with vibration on, not a zeroed record.
 */
#include "flow/PlayerData.h"

#include "flow/Player.h"

namespace game {

PlayerData::PlayerData(platform::Ref<Player> player) {
    const Player* source = player.get();
    if (source == nullptr || source->destroyPending()) return;
    level = source->level;
    highscore = source->highscore;
    coins = source->coins;
    maxEnergy = source->maxEnergy;
    energyFillrate = source->energyFillrate;
    maxSpeed = source->maxSpeed;
    acceleration = source->acceleration;
    deceleration = source->deceleration;
    vibration = source->vibration;
    tutorialPlayed = source->tutorialPlayed;
    failCounter = source->failCounter;
}

}  // namespace game
