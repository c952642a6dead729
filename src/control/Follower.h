#pragma once
// Marks an object that follows a path on its own rigid body; it has no behaviour.

#include "platform/core/Component.h"

namespace game {

class Follower final : public platform::Component {
  public:
    void onCreate() override;
};

}  // namespace game
