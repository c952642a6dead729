#pragma once
// Plays the end-screen sound when its page (the win or the failure page) comes up at the end of
// a level; the page being set up at load plays nothing.

#include "platform/core/Component.h"

namespace game {

class EndScreenSound final : public platform::Component {
  public:
    void onActivate() override;
};

}  // namespace game
