#pragma once
// A rapid multi-tap reloads the first scene: three presses within a second of the press that
// opened the tap window. The game starts again from the saved progress.

#include "platform/core/Component.h"

#include <cstdint>

namespace game {

class ResetScene final : public platform::Component {
  public:
    void onFirstFrame() override;
    void onFrame() override;

    int32_t presses() const { return counter; }

  private:
    void Reload();

    float timer = 0;
    int32_t counter = 0;
};

}  // namespace game
