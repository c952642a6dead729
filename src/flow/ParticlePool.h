#pragma once
// Ready-made particle emitters for the recurring one-shot effects (a broken hoop, an obstacle
// hit, a general impact). Every emitter is made when the pool is created; playing an effect
// moves the oldest emitter of its kind and restarts it, so play creates nothing.

#include "platform/content/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <vector>

namespace platform {
class ParticleEmitter;
class Template;
}  // namespace platform

namespace game {

class ParticlePool final : public platform::Component {
  public:
    using EmitterQueue = std::vector<platform::Ref<platform::ParticleEmitter>>;

    static inline platform::Ref<ParticlePool> Instance;  // reads absent once destroyed

    platform::AssetRef<platform::Template> hoopParticle;
    // Each queue holds its emitters front first; playing takes the front and appends it.
    EmitterQueue hoopPool;
    platform::AssetRef<platform::Template> hitImpact;
    EmitterQueue hitImpactPool;
    platform::AssetRef<platform::Template> obstaParticle;
    EmitterQueue obstaPool;

    void onCreate() override;
    // A destroyed instance is no instance: the next one of its kind can take the place.
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    void Hoop(platform::Vec3 pos);
    void ObstaHit(platform::Vec3 pos);
    void Hit(platform::Vec3 pos);
    void Smoke(platform::Vec3) {}
    void CollectStack(platform::Vec3) {}
    void ShowImage() {}

    int32_t emittersPerPool() const { return poolSize; }

  private:
    void FillPool(EmitterQueue& queue, const platform::AssetRef<platform::Template>& prefab);
    void PlayParticle(platform::Vec3 pos, EmitterQueue& queue);

    int32_t poolSize = 10;
    float hitTimer = 0;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
