/*
 * Each Update first compares every emitter's play count with the one remembered in emitters_ and
 * lets Burst append particles to live_ where they differ or a loop is due. It then forgets
 * emitters absent from this call, and ages, moves and removes the particles. New particles have
 * therefore already taken one step when particles() is read.
 */
#include "platform/frontend/sdl_gl/ParticleSimulator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

namespace platform {

namespace {
constexpr float kGravity = 9.81f;

uint64_t KeyOf(const ParticleEmitter& e) {
    // The generation is in the key so that a reused index starts with fresh state: index 1 with
    // generation 2 gives 4294967298.
    return (static_cast<uint64_t>(e.id().index) << 32) | e.id().generation;
}
}  // namespace

void ParticleSimulator::Update(const std::vector<ParticleEmitter*>& emitters, float dt,
                               double gameTime) {
    ++frame_;
    for (const ParticleEmitter* e : emitters) {
        // An emitter first seen now is new, so every play it counts is new too.
        EmitterState& state = emitters_[KeyOf(*e)];
        state.seenFrame = frame_;
        // Several plays since the last call still give one burst.
        if (e->playCount() != state.playCount) {
            state.playCount = e->playCount();
            state.lastBurst = gameTime;
            Burst(*e);
        } else if (e->loop && e->isPlaying() && e->duration > 0 &&
                   gameTime - state.lastBurst >= e->duration) {
            state.lastBurst = gameTime;
            Burst(*e);
        }
    }
    std::erase_if(emitters_, [&](const auto& entry) { return entry.second.seenFrame != frame_; });

    for (Particle& p : live_) {
        p.age += dt;
        p.velocity.y -= kGravity * p.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(live_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSimulator::Burst(const ParticleEmitter& e) {
    if (!e.gameObject().activeInHierarchy()) return;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> spread(0.6f, 1.0f);
    const Vec3 origin = e.transform().position();
    const int count = std::clamp(e.burstCount, 0, 500);
    // Once live_ holds kCapacity particles the rest of a burst is dropped, so the reserved memory
    // never grows.
    for (int i = 0; i < count && live_.size() < kCapacity; ++i) {
        Vec3 dir;
        do {
            // Redrawing points outside the unit ball keeps directions even; near-zero ones would
            // not normalise well.
            dir = {unit(random_), unit(random_), unit(random_)};
        } while (dir.SqrMagnitude() > 1.0f || dir.SqrMagnitude() < 1e-4f);
        Particle p;
        p.position = origin;
        p.velocity = dir.Normalized() * (e.startSpeed * spread(random_));
        p.color = e.startColor;
        p.size = e.startSize * spread(random_);
        p.lifetime = std::max(0.01f, e.startLifetime * spread(random_));
        p.gravity = e.gravityModifier;
        live_.push_back(p);
    }
}

}  // namespace platform
