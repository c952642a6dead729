#pragma once
// A gate shaped as a hoop: it fires like any gate, then breaks a tenth of a second later —
// a burst, its shape hidden and its broken version shown in its place.

#include "mechanics/MultiplyGate.h"
#include "platform/core/Routine.h"

namespace platform {
class MeshRenderer;
}

namespace game {

class Hoop final : public MultiplyGate {
  public:
    platform::Ref<platform::GameObject> destroyedVersion;
    // Set by designers; the renderer is replaced at onCreate by the one on the hoop itself.
    platform::Ref<platform::MeshRenderer> _meshRenderer;
    platform::Ref<platform::Collider> _collider;
    platform::Ref<platform::GameObject> disableObject;

    void onCreate() override;
    void Trigger() override;

  private:
    platform::Routine DestroyHoop();
};

}  // namespace game
