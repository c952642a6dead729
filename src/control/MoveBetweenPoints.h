#pragma once
// Swings its object between two markers, one leg every 1 / moveSpeed seconds, for good: a
// solid contact with something on stopLayer, or the level being won, stops it where it is.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class MoveBetweenPoints final : public platform::Component {
  public:
    float moveSpeed = 1;
    bool randomStart = false;
    platform::Ref<platform::Transform> leftBoundary;
    platform::Ref<platform::Transform> rightBoundary;
    platform::LayerMask stopLayer;

    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onContactBegin(platform::Collision& collision) override;

    float phase() const { return t; }

  private:
    void LevelEnd();
    void MoveTo(float at);

    float t = 0;
};

}  // namespace game
