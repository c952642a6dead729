#pragma once
// A coin icon that flies to a fixed corner target and credits one coin when it lands, then
// hides. Shown after the level has ended it first bursts out to a random spot and pauses;
// shown during play it flies to the corner at once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class RectTransform;
}

namespace game {

class GameManager;

class MoveToCorner final : public platform::Component {
  public:
    platform::Ref<platform::RectTransform> target;
    float speed = 0;
    platform::Ref<platform::RectTransform> rect;

    void onCreate() override;
    void onFirstFrame() override;
    void onActivate() override;
    void onFrame() override;

    float phaseTime() const { return timer; }

  private:
    platform::Vec3 m_target;
    float timer = 0;
    platform::Vec3 randomPos;
    platform::Ref<GameManager> game;
};

}  // namespace game
