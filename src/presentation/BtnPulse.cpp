/*
 * Makes an object pulse by moving currentRatio between two bounds and multiplying a base scale
 * with it. The grow and shrink flags hold the direction between frames, and onActivate restarts
 * the counters but not the direction. With wait set, the pulse rests after a number of peaks, and
 * combo then hides the object.
 */
#include "presentation/BtnPulse.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace game {

using namespace platform;

void BtnPulse::onCreate() {
    targetObject = gameObject();
}

void BtnPulse::onActivate() {
    counter = 0;
    timer = 0;
    // A combo grows from nothing each time it appears; others carry on from their last ratio.
    if (combo) currentRatio = 0;
    // The base that the ratio multiplies, read once per activation.
    scaleVector = otherScale ? transform().localScale() : Vec3::One();
}

void BtnPulse::ApplyScale() {
    if (GameObject* target = targetObject.get())
        target->transform().SetLocalScale(scaleVector * currentRatio);
}

void BtnPulse::onFrame() {
    // Tested before the direction flags, so it holds back the shrinking that follows a peak. With
    // waitCounter 2 the rest begins after the second peak.
    if (wait && counter >= waitCounter) {
        // The rest leaves the scale alone, so the object waits at its peak.
        timer += Time::deltaTime();
        if (timer > waitSeconds) {
            // Resetting the count ends the rest, and the next frame goes on shrinking from the
            // peak.
            counter = 0;
            timer = 0;
            if (combo) gameObject().SetActive(false);
        }
    } else if (grow) {
        // The step is per frame, not per second, as the designers tuned it.
        currentRatio = Mathf::MoveTowards(currentRatio, growthBound, approachSpeed);
        ApplyScale();
        // MoveTowards stops at the bound, so a ratio climbing from below would never exceed it
        // without the tolerance.
        if (currentRatio > growthBound - epsilon) {
            grow = false;
            shrink = true;
            // Only peaks are counted, not the low points.
            if (wait) ++counter;
        }
    } else if (shrink) {
        currentRatio = Mathf::MoveTowards(currentRatio, shrinkBound, approachSpeed);
        ApplyScale();
        if (currentRatio < shrinkBound + epsilon) {
            shrink = false;
            grow = true;
        }
    }
}

SKIPPERHOP_COMPONENT(BtnPulse, "BtnPulse") {
    t.Field("combo", &BtnPulse::combo);
    t.Field("approachSpeed", &BtnPulse::approachSpeed);
    t.Field("growthBound", &BtnPulse::growthBound);
    t.Field("shrinkBound", &BtnPulse::shrinkBound);
    t.Field("currentRatio", &BtnPulse::currentRatio);
    t.Field("wait", &BtnPulse::wait);
    t.Field("waitCounter", &BtnPulse::waitCounter);
    t.Field("waitSeconds", &BtnPulse::waitSeconds);
    t.Field("otherScale", &BtnPulse::otherScale);
}

}  // namespace game
