#pragma once
// A dramatic moment: the time scale drops to a factor, holds for a while in real time and
// ramps back to normal speed. The physics step follows the time scale, so physics stays
// smooth while slowed. A running effect is neither restarted nor extended; destroying the
// effect mid-way gives the clock back its normal speed.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/Statics.h"

namespace game {

class SlowMotionEffect final : public platform::Component {
  public:
    // The physics step at normal speed.
    static constexpr float kNormalStep = 0.02f;

    static inline platform::Ref<SlowMotionEffect> Instance;

    float duration = 0;
    float slowDownFactor = 0;

    void onCreate() override;
    void onDestroy() override;
    void SlowMotion();
    platform::Routine SlowMo();

    bool isPlaying() const { return isPlaying_; }

  private:
    static void SetScale(float scale);

    bool isPlaying_ = false;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
