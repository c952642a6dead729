#pragma once
// Grows its object's scale during play until it reaches a maximum, then removes itself and
// leaves the object at its last scale. Growth pauses while no level runs.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace game {

class GameManager;

class ExpandByTime final : public platform::Component {
  public:
    // Kept for the designers' scenes; nothing reads it.
    bool keepAlive = false;
    float growSpeed = 0;
    platform::Vec3 scaleVector;
    platform::Vec3 maxScale;

    void onFirstFrame() override;
    void onFrame() override;

  private:
    platform::Ref<GameManager> game;
};

}  // namespace game
