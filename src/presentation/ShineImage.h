#pragma once
// Sweeps a UI element across its parent (or up it) in an endless loop, for a shine stripe:
// from startPos until it passes the mirrored point -startPos, then back to the start.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace platform {
class RectTransform;
}

namespace game {

class ShineImage final : public platform::Component {
  public:
    bool moveUp = false;
    // Kept for the designers' scenes; the sweep goes on after the level ends.
    bool stopOnGameOver = false;
    float moveSpeed = 0;
    platform::Vec2 startPos;

    void onCreate() override;
    void onFrame() override;

  private:
    // The element's position is its pivot's offset from its anchors.
    platform::Ref<platform::RectTransform> rect;
};

}  // namespace game
