#pragma once
// The ragdoll swap as an operation for designers' events: SpawnRagdoll replaces any source
// object with a new copy of the ragdoll template; every copy goes at the next preparation.

#include "platform/content/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/services/Statics.h"

#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class ActivateRagdoll final : public platform::Component {
  public:
    static inline platform::Ref<ActivateRagdoll> Instance;

    platform::AssetRef<platform::Template> ragdoll;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void SpawnRagdoll(platform::Transform& _source);
    const std::vector<platform::Ref<platform::GameObject>>& copies() const { return lastRagdolls; }

  private:
    void Prepare();
    std::vector<platform::Quat> GetCharacterRotations(const platform::Transform& g) const;
    void SetRagdollRotations(platform::Transform& _ragdoll,
                             const std::vector<platform::Quat>& targetRotations) const;

    std::vector<platform::Ref<platform::GameObject>> lastRagdolls;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
