/*
 * Tracks when an emitter was started and whether it still plays, without simulating particles. It
 * stays in its world's emitter list from creation to destruction, while activation only decides
 * whether to call Play.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/OutputLists.h"
#include "platform/services/Trace.h"

namespace platform {

void ParticleEmitter::onCreate() {
    OutputLists::Of(gameObject().world()).emitters.Join(*this);
}

void ParticleEmitter::onActivate() {
    // Runs on each activation, so an object switched off and on again restarts its effect.
    if (playOnAwake) Play();
}

void ParticleEmitter::onDestroy() {
    OutputLists::Of(gameObject().world()).emitters.Leave(*this);
}

void ParticleEmitter::Play() {
    playing_ = true;
    ++playCount_;
    startedAt_ = Time::time();
    Trace::Global().WriteLazy("particles", [&] {
        const Vec3 p = transform().position();
        return nlohmann::json{{"emitter", gameObject().Path()}, {"position", {p.x, p.y, p.z}}};
    });
}

void ParticleEmitter::Stop() {
    // The play count and start time stay as they were.
    playing_ = false;
}

bool ParticleEmitter::isPlaying() const {
    // A one-shot ends by the clock, leaving playing_ set: duration 1 plus lifetime 0.6 gives 1.6
    // s, time for a particle born at the end to die.
    return playing_ && (loop || Time::time() - startedAt_ < duration + startLifetime);
}

SKIPPERHOP_COMPONENT(ParticleEmitter, "ParticleEmitter") {
    t.Field("duration", &ParticleEmitter::duration).AtLeast(0);
    t.Field("loop", &ParticleEmitter::loop);
    t.Field("playOnAwake", &ParticleEmitter::playOnAwake);
    t.Field("burstCount", &ParticleEmitter::burstCount).AtLeast(0);
    t.Field("startSpeed", &ParticleEmitter::startSpeed);
    t.Field("startLifetime", &ParticleEmitter::startLifetime).AtLeast(0);
    t.Field("startSize", &ParticleEmitter::startSize).AtLeast(0);
    t.Field("startColor", &ParticleEmitter::startColor);
    t.Field("gravityModifier", &ParticleEmitter::gravityModifier);
    t.Callable("Play", &ParticleEmitter::Play);
    t.Callable("Stop", &ParticleEmitter::Stop);
}

}  // namespace platform
