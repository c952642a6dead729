#pragma once
// Hides its object when a level ends (won or lost); it stays hidden until something shows it.

#include "platform/core/Component.h"

namespace game {

class DisableOnLevelEnd final : public platform::Component {
  public:
    void onActivate() override;
    void onDeactivate() override;

  private:
    void LevelEnd();
};

}  // namespace game
