#include "mechanics/TreasureChest.h"

#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void TreasureChest::onFirstFrame() {
    game = GameManager::Instance;
}

void TreasureChest::onOverlapBegin(Collider& other) {
    // The chest knows the character by its tag, whatever layer it is on.
    if (other.gameObject().CompareTag("Player") && game && !game->gameOver()) OpenChest();
}

void TreasureChest::OpenChest() {
    // Credited before the win, so the coins count among the level's coins the bonus multiplies.
    if (GameManager* g = game.get()) g->OnCoinCollect(amountOfCoins, true);
    if (GameManager* g = game.get()) g->LevelFinish(true);
    if (Animator* a = anim.get()) a->SetBool(openKey, true);
}

SKIPPERHOP_COMPONENT(TreasureChest, "TreasureChest") {
    t.Field("anim", &TreasureChest::anim).Doc("the animator told to open the chest (\"open\")");
    t.Field("amountOfCoins", &TreasureChest::amountOfCoins)
        .Doc("coins the chest credits when the character reaches it");
}

}  // namespace game
