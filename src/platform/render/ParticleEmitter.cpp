/*
 * Keeps the play state of a particle effect and its place in the world's emitter list. Play stores
 * the flag, count and start time; isPlaying works out from these and the current settings whether
 * the effect still runs, so nothing has to be updated per frame.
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

// Runs at each activation, so an emitter with playOnAwake starts again, and counts another play,
// whenever it is activated anew.
void ParticleEmitter::onActivate() {
    if (playOnAwake) Play();
}

void ParticleEmitter::onDestroy() {
    OutputLists::Of(gameObject().world()).emitters.Leave(*this);
}

// Calling this while the effect runs restarts its time span from now.
void ParticleEmitter::Play() {
    playing_ = true;
    ++playCount_;
    startedAt_ = Time::time();
    Trace::Global().WriteLazy("particles", [&] {
        const Vec3 p = transform().position();
        return nlohmann::json{{"emitter", gameObject().Path()}, {"position", {p.x, p.y, p.z}}};
    });
}

// Ends isPlaying at once, without waiting out startLifetime; the count and last start time stay.
void ParticleEmitter::Stop() {
    playing_ = false;
}

bool ParticleEmitter::isPlaying() const {
    // The last particles outlive the emission: with duration 1 and startLifetime 0.6, a single
    // play lasts until 1.6 s after its start. The flag itself stays set when that time runs out.
    return playing_ && (loop || Time::time() - startedAt_ < duration + startLifetime);
}

SKIPPERHOP_COMPONENT(ParticleEmitter, "ParticleEmitter") {
    t.Field("duration", &ParticleEmitter::duration)
        .Doc("seconds it emits for once played")
        .AtLeast(0);
    t.Field("loop", &ParticleEmitter::loop).Doc("keep emitting until stopped");
    t.Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Doc("start as soon as the object comes into play");
    t.Field("burstCount", &ParticleEmitter::burstCount)
        .Doc("particles thrown at each play (up to 500)")
        .AtLeast(0);
    t.Field("startSpeed", &ParticleEmitter::startSpeed)
        .Doc("a particle's speed as it is thrown, in units a second");
    t.Field("startLifetime", &ParticleEmitter::startLifetime)
        .Doc("seconds a particle lives")
        .AtLeast(0);
    t.Field("startSize", &ParticleEmitter::startSize).Doc("a particle's size, in units").AtLeast(0);
    t.Field("startColor", &ParticleEmitter::startColor).Doc("a particle's colour");
    t.Field("gravityModifier", &ParticleEmitter::gravityModifier)
        .Doc("how much of the world's gravity pulls the particles");
    t.Callable("Play", &ParticleEmitter::Play);
    t.Callable("Stop", &ParticleEmitter::Stop);
}

}  // namespace platform
