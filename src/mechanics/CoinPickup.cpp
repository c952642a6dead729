/*
 * Turns an overlap with the player into a pickup sound and a coin credit, as long as the game is
 * not over.
 */
#include "mechanics/CoinPickup.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void CoinPickup::onOverlapBegin(Collider& other) {
    GameManager* game = GameManager::Instance.get();
    // Once hidden it is picked up; a second overlap in the same step finds it so.
    if (!isActiveAndEnabled() || !game || game->gameOver() ||
        !other.gameObject().CompareTag("Player"))
        return;
    // The coin is hidden before the sound and the credit, so an overlap arriving while they run is
    // already refused by the check above.
    gameObject().SetActive(false);
    if (SoundManager* sounds = SoundManager::Instance.get()) sounds->CoinPickup();
    game->OnCoinCollect(amount, false);
}

SKIPPERHOP_COMPONENT(CoinPickup, "CoinPickup") {
    t.Field("amount", &CoinPickup::amount).Doc("coins it is worth, at least 1");
    t.Rule("amount", [](const CoinPickup& c) -> std::string {
        return c.amount > 0 ? "" : "a coin is worth at least 1";
    });
}

}  // namespace game
