/*
 * Sorts each overlap by layer and, while the level is still running, turns it into either a lost
 * level or a pulse. The game manager is looked up once, on the first frame, and an overlap does
 * nothing without it.
 */
#include "mechanics/LevelFailTrigger.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "presentation/BtnPulse.h"

namespace game {

using namespace platform;

void LevelFailTrigger::onFirstFrame() {
    game = GameManager::Instance;
}

void LevelFailTrigger::onOverlapBegin(Collider& other) {
    GameManager* g = game.get();
    // The gameOver test keeps a later overlap from reporting a second result once the level has
    // ended.
    if (!g || g->gameOver() || !collisionLayer.Contains(other.gameObject().layer())) return;
    if (fail) {
        g->LevelFinish(false);
    } else if (BtnPulse* pulse = other.gameObject().GetComponent<BtnPulse>()) {
        // Something without a pulse of its own just passes through.
        pulse->SetEnabled(true);
    }
}

SKIPPERHOP_COMPONENT(LevelFailTrigger, "LevelFailTrigger") {
    t.Field("fail", &LevelFailTrigger::fail)
        .Doc("entering loses the level; off, it only starts the pulse of what entered");
    t.Field("collisionLayer", &LevelFailTrigger::collisionLayer)
        .Doc("the layers whose objects set it off (the character's)");
}

}  // namespace game
