#pragma once
// A row of bulbs the character flies through: they light up, raise the level's coin
// multiplier to their value and play their effects; leaving below them puts them out again.

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class Material;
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
