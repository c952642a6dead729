#pragma once
// CPU simulation of the particle emitters: a burst of particles each time an emitter's play
// count grows (and again each duration while a looping one plays), moved by their speed and
// gravity, in a fixed pool so effects never allocate while playing.

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace platform {

class ParticleEmitter;

struct Particle {
    Vec3 position;
    Vec3 velocity;
    Rgba color;
    float size = 0;
    float age = 0;
    float lifetime = 0;
    float gravity = 0;
};

class ParticleSimulator {
  public:
    static constexpr size_t kCapacity = 4096;

    ParticleSimulator() { live_.reserve(kCapacity); }

    // emitters: every emitter of the world this frame; one on an inactive object bursts
    // nothing but keeps its count. gameTime: Time::time().
    void Update(const std::vector<ParticleEmitter*>& emitters, float dt, double gameTime);
    const std::vector<Particle>& particles() const { return live_; }

  private:
    struct EmitterState {
        int32_t playCount = 0;
        double lastBurst = 0;
        uint64_t seenFrame = 0;
    };
    void Burst(const ParticleEmitter& emitter);

    std::vector<Particle> live_;
    std::unordered_map<uint64_t, EmitterState> emitters_;
    uint64_t frame_ = 0;
    std::minstd_rand random_{12345};  // the game's own generator stays untouched
};

}  // namespace platform
