#pragma once
// A row of light bulbs the character flies through: entering lights them, raises the level's
// coin multiplier to multiplyAmount (it never lowers it) and plays the effects; leaving
// below the bulbs puts them out and plays the effects again, leaving above keeps them lit.

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class MeshRenderer;
class ParticleEmitter;
}  // namespace platform

namespace game {

class LightBulbColor final : public platform::Component {
  public:
    int32_t multiplyAmount = 0;
    std::vector<platform::Ref<platform::MeshRenderer>> m_lightbulbMesh;
    platform::AssetRef<platform::Material> m_lightMat;
    std::vector<platform::Ref<platform::ParticleEmitter>> ps;

    void onFirstFrame() override;
    void onOverlapBegin(platform::Collider& other) override;
    void onOverlapEnd(platform::Collider& other) override;

  private:
    void ChangeColor(bool on);

    platform::AssetRef<platform::Material> startMat;
};

}  // namespace game
