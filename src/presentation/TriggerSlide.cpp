/*
 * Polls an animator's trigger each frame and moves the object along an eased path when it fires.
 * The elapsed time doubles as the state: zero or more means a slide is running, and a negative
 * value means rest.
 */
#include "presentation/TriggerSlide.h"

#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace game {

using namespace platform;

void TriggerSlide::onCreate() {
    home_ = transform().localPosition();
}

void TriggerSlide::onFrame() {
    if (Animator* a = animator.get(); a && a->GetTrigger(trigger)) {
        // Without the reset the trigger would still read as set next frame and restart the slide
        // again and again.
        a->ResetTrigger(trigger);
        from_ = transform().localPosition();
        elapsed_ = 0;
        ++played_;
    }
    if (elapsed_ < 0) return;
    elapsed_ += Time::deltaTime();
    const float k = duration > 0 ? Mathf::Clamp01(elapsed_ / duration) : 1.0f;
    // Quadratic ease-out: half the duration (k = 0.5) already covers 1 - 0.25 = 0.75 of the way.
    const float eased = 1 - (1 - k) * (1 - k);
    transform().SetLocalPosition(from_ + (home_ + offset - from_) * eased);
    // The goal was set exactly on this frame, since k = 1 makes eased 1; a duration of 0 gets here
    // in the frame the trigger fires.
    if (k >= 1) elapsed_ = -1;
}

SKIPPERHOP_COMPONENT(TriggerSlide, "TriggerSlide") {
    t.Field("animator", &TriggerSlide::animator).Doc("the animator whose trigger starts the slide");
    t.Field("trigger", &TriggerSlide::trigger)
        .Doc(
            "the animation trigger that plays the slide; it is taken (reset) when the slide "
            "starts");
    t.Field("offset", &TriggerSlide::offset)
        .Doc(
            "where the slide ends, from where the object first stood, in its parent's space "
            "(units)");
    t.Field("duration", &TriggerSlide::duration)
        .Doc("how long the slide takes, easing out (seconds; 0 jumps there)")
        .AtLeast(0);
}

}  // namespace game
