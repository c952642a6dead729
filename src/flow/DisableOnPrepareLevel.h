#pragma once
// Hides its object whenever a level is prepared; it stays hidden until something shows it.

#include "platform/core/Component.h"

namespace game {

class DisableOnPrepareLevel final : public platform::Component {
  public:
    void onActivate() override;
    void onDeactivate() override;

  private:
    void Disable();
};

}  // namespace game
