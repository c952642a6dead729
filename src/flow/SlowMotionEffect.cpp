/*
 * Runs the effect as one routine: drop, hold, ramp, restore. Every change of speed goes through
 * SetScale, which keeps the time scale and the physics step in proportion.
 */
#include "flow/SlowMotionEffect.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

void SlowMotionEffect::onCreate() {
    Instance = this;
}

void SlowMotionEffect::SlowMotion() {
    StartRoutine(SlowMo());
}

void SlowMotionEffect::SetScale(float scale) {
    Time::SetTimeScale(scale);
    // At scale 0.5 the step is 0.5 * 0.02 = 0.01 s.
    Time::SetFixedDeltaTime(Time::timeScale() * kNormalStep);
}

Routine SlowMotionEffect::SlowMo() {
    if (isPlaying_) co_return;
    isPlaying_ = true;
    SetScale(slowDownFactor);
    co_await WaitForSecondsRealtime(duration);
    // The ramp is linear in real time; its last pass may overshoot 1 for one frame.
    for (float t = slowDownFactor; t < 1;) {
        // The ramp lasts (1 - slowDownFactor) * duration: from 0.2 with a duration of 2 s, that is
        // 1.6 s.
        t += Time::unscaledDeltaTime() / duration;
        SetScale(t);
        co_await WaitForNextFrame();
    }
    // Puts the scale at exactly 1 after a last pass that went beyond it.
    SetScale(1);
    isPlaying_ = false;
}

SKIPPERHOP_COMPONENT(SlowMotionEffect, "SlowMotionEffect") {
    t.Field("duration", &SlowMotionEffect::duration);
    t.Field("slowDownFactor", &SlowMotionEffect::slowDownFactor);
    t.Callable("SlowMotion", &SlowMotionEffect::SlowMotion);
}

}  // namespace game
