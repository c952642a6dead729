#pragma once
// Lets a character-controller character shove the loose bodies it walks into: a body it hits
// (not one it steps onto) takes the walk's direction times pushPower as its velocity.

#include "platform/core/Component.h"

#include <cstdint>

namespace game {

class RigidbodyInteraction final : public platform::Component {
  public:
    int32_t pushPower = 1;

    void onControllerHit(platform::ControllerHit& hit) override;
};

}  // namespace game
