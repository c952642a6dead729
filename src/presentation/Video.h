#pragma once
// Development aid for recording and testing: keys to win (W, except in a walking level, where
// W walks), lose (R) or break (V), a fixed frame rate, and objects hidden by a zero scale.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace game {

class Video final : public platform::Component {
  public:
    int32_t rate = 0;
    std::vector<platform::Ref<platform::GameObject>> hide;

    void onActivate() override { Hide(); }
    void onFrame() override;
    void Hide();
};

}  // namespace game
