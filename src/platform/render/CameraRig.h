#pragma once
// Moves its object after a target, keeping an offset and easing toward it. A rig set to
// manual update moves only when some component calls ManualUpdate; otherwise it moves once
// per frame after onLateFrame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace platform {

class CameraRig final : public Component {
  public:
    Ref<Transform> target;
    Vec3 offset{0, 6, -10};
    // Share of the remaining distance closed per second; 0 or less snaps to the target.
    float smoothing = 8;
    bool manualUpdate = true;

    void onLateFrame() override;
    void ManualUpdate();

    int64_t updateCount() const { return updateCount_; }

  private:
    void Follow();

    int64_t updateCount_ = 0;
};

}  // namespace platform
