#pragma once
// A reward icon: it pops up at its parent's origin, bursts out to a random spot, waits, then
// flies to a meter on screen and credits its coins (one by default; 0 for an icon that only
// decorates a page, such as the one a loss shows). It always ends by itself, on arrival or
// after 200 flight steps.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace platform {
class GameObject;
}

namespace game {

class AnimateToCorner final : public platform::Component {
  public:
    platform::Ref<platform::GameObject> meter;
    int32_t coins = 1;

    void onActivate() override;
    platform::Routine DiamondAnimation();

  private:
    platform::WaitForEndOfFrame waitFrame;
    platform::WaitForSecondsRealtime waitHalfSec{0.5f};
};

}  // namespace game
