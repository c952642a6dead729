/*
 * Keeps a fixed set of emitters for each effect and plays them in rotation. Creation fills the
 * three queues from their prefabs through one shared routine, and the play calls pass their own
 * queue to another, which turns it by one place and restarts the emitter now at the back. An
 * effect whose queue is empty is silently skipped.
 */
#include "flow/ParticlePool.h"

#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace game {

using namespace platform;

void ParticlePool::onCreate() {
    if (Instance) {
        World::Current().Destroy(gameObject());
    } else {
        Instance = this;
    }
    FillPool(hitImpactPool, hitImpact);
    FillPool(hoopPool, hoopParticle);
    FillPool(obstaPool, obstaParticle);
}

void ParticlePool::FillPool(EmitterQueue& queue, const AssetRef<Template>& prefab) {
    queue.clear();
    // The clamp matters because a negative poolSize cast to size_t would ask for an enormous
    // reservation.
    queue.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    for (int32_t i = 0; i < poolSize; ++i) {
        GameObject* made = Instantiate(prefab, &transform());
        if (!made) return;  // Instantiate has said what is missing
        ParticleEmitter* emitter = made->GetComponentInChildren<ParticleEmitter>(true);
        if (!emitter) {
            Log::Misuse("ParticlePool",
                        prefab->path() + " has no ParticleEmitter; the pool stays empty");
            World::Current().DestroyImmediate(*made);
            queue.clear();
            return;
        }
        queue.emplace_back(emitter);
    }
}

void ParticlePool::PlayParticle(Vec3 pos, EmitterQueue& queue) {
    // The rotation below needs at least one element to step past.
    if (queue.empty()) return;
    // A front-to-back rotation keeps the queue in its one allocation.
    std::rotate(queue.begin(), queue.begin() + 1, queue.end());
    // The emitter may have been destroyed since it was made; its slot has still moved to the back,
    // so it does not block the others. With A, B, C queued, A plays and the order becomes B, C, A.
    if (ParticleEmitter* emitter = queue.back().get()) {
        emitter->transform().SetPosition(pos);
        emitter->Play();
    }
}

void ParticlePool::Hoop(Vec3 pos) {
    PlayParticle(pos, hoopPool);
}

void ParticlePool::ObstaHit(Vec3 pos) {
    PlayParticle(pos, obstaPool);
}

void ParticlePool::Hit(Vec3 pos) {
    const float now = Time::time();
    // A dropped hit leaves hitTimer alone, so the wait runs from the last accepted one: after a
    // hit at 5.0 s, one at 5.2 is dropped and one at 5.25 plays.
    if (now - hitTimer < 0.25f) return;
    hitTimer = now;
    PlayParticle(pos, hitImpactPool);
}

SKIPPERHOP_COMPONENT(ParticlePool, "ParticlePool") {
    t.Field("hoopParticle", &ParticlePool::hoopParticle)
        .Doc("the effect played where a hoop fires");
    t.Field("hoopPool", &ParticlePool::hoopPool)
        .Doc("ready copies of hoopParticle, reused in turn");
    t.Field("hitImpact", &ParticlePool::hitImpact)
        .Doc("the effect played where the character hits something");
    t.Field("hitImpactPool", &ParticlePool::hitImpactPool)
        .Doc("ready copies of hitImpact, reused in turn");
    t.Field("obstaParticle", &ParticlePool::obstaParticle)
        .Doc("the effect played where an obstacle is hit");
    t.Field("obstaPool", &ParticlePool::obstaPool)
        .Doc("ready copies of obstaParticle, reused in turn");
}

}  // namespace game
