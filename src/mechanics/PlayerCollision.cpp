#include "mechanics/PlayerCollision.h"

#include "flow/GameManager.h"
#include "mechanics/StackManager.h"
#include "mechanics/TindlePool.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

using namespace platform;

void PlayerCollision::onFirstFrame() {
    _stackManager = StackManager::Instance;
    game = GameManager::Instance;
}

void PlayerCollision::onContactBegin(Collision& collision) {
    if (collision.gameObject) ContactTest(*collision.gameObject);
}

void PlayerCollision::onOverlapBegin(Collider& other) {
    ContactTest(other.gameObject());
}

void PlayerCollision::onContactStay(Collision& collision) {
    if (collision.gameObject) StayTest(*collision.gameObject);
}

void PlayerCollision::onOverlapStay(Collider& other) {
    StayTest(other.gameObject());
}

void PlayerCollision::StayTest(const GameObject& touched) {
    // One timer for both stay hooks: any accepted stay event restarts it, whatever it touches.
    const float now = Time::time();
    if (now - collisionTimer < 0.2f) return;
    collisionTimer = now;
    ContactTest(touched);
}

void PlayerCollision::ContactTest(const GameObject& touched) {
    const int layer = touched.layer();
    if (metaLayer.Contains(layer)) {
        Meta();
    } else if (stackDownLayer.Contains(layer)) {
        Fail(touched.transform().position());
    }
}

void PlayerCollision::Meta() {
    if (GameManager* g = game.get(); g && !g->gameOver()) g->LevelFinish(true);
}

void PlayerCollision::Fail(Vec3 /*hitPosition*/) {
    // No gameOver test: after the level is over a crash still spills and lowers the count;
    // the stack itself never finishes the level twice.
    if (TindlePool* pool = TindlePool::Instance.get()) pool->SpawnTindle(transform().position());
    if (StackManager* stack = _stackManager.get()) stack->StackDown(1);
}

SKIPPERHOP_COMPONENT(PlayerCollision, "PlayerCollision") {
    t.Field("metaLayer", &PlayerCollision::metaLayer)
        .Doc("the layers of the finish: touching it wins the level");
    t.Field("stackDownLayer", &PlayerCollision::stackDownLayer)
        .Doc("the layers whose objects spill one item from the stack at a touch");
}

}  // namespace game
