#pragma once
// Pulses its object's scale between two ratios, a fixed step per frame, optionally resting
// at the peak after a number of growths; in combo mode it starts from nothing and hides
// itself after the rest. Level pulse triggers switch it on.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace platform {
class GameObject;
}

namespace game {

class BtnPulse final : public platform::Component {
  public:
    bool combo = false;
    float approachSpeed = 0.02f;
    float growthBound = 2;
    float shrinkBound = 0.5f;
    float currentRatio = 1;
    bool wait = false;
    int32_t waitCounter = 3;
    float waitSeconds = 2;
    bool otherScale = false;

    void onCreate() override;
    void onActivate() override;
    void onFrame() override;

  private:
    void ApplyScale();

    int32_t counter = 0;
    platform::Ref<platform::GameObject> targetObject;
    float epsilon = 0.01f;
    float timer = 0;
    platform::Vec3 scaleVector = platform::Vec3::One();
    // Exactly one is set; both survive deactivation, so a re-shown object goes on as it was.
    bool grow = true;
    bool shrink = false;
};

}  // namespace game
