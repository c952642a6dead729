#pragma once
// A short shake of the camera when the character crashes into an obstacle. The shake is laid
// over the camera's place after everything else has moved it, and taken off again once the
// frame is drawn, so whatever follows the character never sees it.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"

namespace game {

class CrashShake final : public platform::Component {
  public:
    float duration = 0.3f;    // seconds of real time
    float amplitude = 0.25f;  // world units at the start, fading to none

    void onActivate() override;
    void onDeactivate() override;
    void onLateFrame() override;

    // The offset laid over the camera this frame.
    platform::Vec3 offset() const { return applied_; }

  private:
    void Crashed();
    platform::Routine TakeOffEachFrame();

    float left_ = 0;
    float clock_ = 0;
    platform::Vec3 applied_;
    platform::Vec3 base_;  // where the camera was before this frame's shake
    platform::WaitForEndOfFrame endOfFrame_;
};

}  // namespace game
