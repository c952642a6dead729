#include "mechanics/Meta.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"

namespace game {

using namespace platform;

void Meta::onFirstFrame() {
    game = GameManager::Instance;
}

void Meta::onOverlapBegin(Collider& other) {
    if (!layer.Contains(other.gameObject().layer()) || triggered) return;
    triggered = true;
    WinAnimation();
}

void Meta::WinAnimation() {
    for (const Ref<ParticleEmitter>& p : particles)
        if (ParticleEmitter* e = p.get()) e->Play();
    // No gameOver test of its own: after a loss the effects still play and the game manager
    // turns the win down.
    if (GameManager* g = game.get()) g->LevelFinish(true);
}

SKIPPERHOP_COMPONENT(Meta, "Meta") {
    t.Field("layer", &Meta::layer).Doc("the layers whose objects set off the finish");
    t.Field("particles", &Meta::particles).Doc("effects played at the finish");
    t.Callable("WinAnimation", &Meta::WinAnimation);
}

}  // namespace game
