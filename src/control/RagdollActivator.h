#pragma once
// Swaps the posed character for a tumbling copy of the ragdoll when a level is lost, and
// shows the character again when the next level is prepared.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/services/Statics.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace game {

class RagdollActivator final : public platform::Component {
  public:
    static inline platform::Ref<RagdollActivator> Instance;

    platform::Ref<platform::GameObject> Ragdoll;
    platform::Ref<platform::GameObject> sittingCharacter;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;

    void ActivateRagdoll();
    void Prepare();

    platform::GameObject* ragdollCopy() const { return tmpRagdoll.get(); }

  private:
    std::vector<platform::Quat> GetCharacterRotations(const platform::GameObject& g) const;
    void SetRagdollRotations(platform::GameObject& _ragdoll,
                             const std::vector<platform::Quat>& targetRotations) const;

    platform::Ref<platform::GameObject> tmpRagdoll;
    // Copies made before tmpRagdoll since the last preparation (a second failure before one):
    // they go with it rather than stay in the scene for good.
    std::vector<platform::Ref<platform::GameObject>> earlier_;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
