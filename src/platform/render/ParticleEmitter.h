#pragma once
// A particle effect as data: playing restarts it from its first particle. The front end
// simulates and draws the particles; headless the emitter keeps its state only.

#include "platform/core/Component.h"
#include "platform/math/Rgba.h"

#include <cstdint>

namespace platform {

class ParticleEmitter final : public Component {
  public:
    // Designer settings.
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    int burstCount = 20;
    float startSpeed = 5;
    float startLifetime = 0.6f;
    float startSize = 0.2f;
    Rgba startColor = Rgba::White();
    float gravityModifier = 1;

    void onCreate() override;
    void onActivate() override;
    void onDestroy() override;
    void Play();
    void Stop();
    bool isPlaying() const;
    // How often it was started, and the game time of the last start.
    int32_t playCount() const { return playCount_; }
    float startedAt() const { return startedAt_; }

  private:
    bool playing_ = false;
    int32_t playCount_ = 0;
    float startedAt_ = 0;
};

}  // namespace platform
