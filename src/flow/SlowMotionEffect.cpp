#include "flow/SlowMotionEffect.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

void SlowMotionEffect::onCreate() {
    Instance = this;
}

// Going with the scene (a reload, a scene change) must not leave the game slowed: the routine
// that would have ramped back ends with the object.
void SlowMotionEffect::onDestroy() {
    if (isPlaying_) SetScale(1);
    isPlaying_ = false;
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
    // The ramp divides by the duration; a negative scale would run the clock backwards.
    t.Field("duration", &SlowMotionEffect::duration)
        .Doc("seconds of real time the slow motion takes to ramp back to full speed")
        .Above(0);
    t.Field("slowDownFactor", &SlowMotionEffect::slowDownFactor)
        .Doc("the time scale it drops to at once, 0 to 1")
        .AtLeast(0);
    t.Callable("SlowMotion", &SlowMotionEffect::SlowMotion);
}

}  // namespace game
