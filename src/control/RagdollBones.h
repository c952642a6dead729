#pragma once
// On a ragdoll: each time a copy comes into play, one of its bones, picked at random, is
// kicked up and backwards so the body tumbles.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class Rigidbody;
}

namespace game {

class RagdollBones final : public platform::Component {
  public:
    // The kick, units per second: up, and backwards from the way the ragdoll faces.
    static constexpr float kUp = 25;
    static constexpr float kBack = 50;

    std::vector<platform::Ref<platform::Rigidbody>> bones;

    void onActivate() override;
};

}  // namespace game
