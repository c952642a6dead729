/*
 * Swings a scale ratio between two bounds, one step per frame, and multiplies a base scale by it.
 * The grow and shrink flags choose the direction and swap at each bound. Counted growths can lead
 * to a timed rest, which takes precedence over both directions until its timer runs out.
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
    // A combo object hidden after its rest comes back with shrink still set. With the default
    // bounds the first frame steps from 0 to 0.02, which is below 0.51, so it turns to growing at
    // once.
    if (combo) currentRatio = 0;
    scaleVector = otherScale ? transform().localScale() : Vec3::One();
}

void BtnPulse::ApplyScale() {
    if (GameObject* target = targetObject.get())
        target->transform().SetLocalScale(scaleVector * currentRatio);
}

void BtnPulse::onFrame() {
    // The growth that reaches the count has already set shrink, so once the rest ends the ratio
    // moves down from the peak.
    if (wait && counter >= waitCounter) {
        // The rest leaves the scale alone, so the object waits at its peak.
        timer += Time::deltaTime();
        if (timer > waitSeconds) {
            counter = 0;
            timer = 0;
            if (combo) gameObject().SetActive(false);
        }
    } else if (grow) {
        // The step is per frame, not per second, as the designers tuned it.
        currentRatio = Mathf::MoveTowards(currentRatio, growthBound, approachSpeed);
        ApplyScale();
        // With the default fields the first growth, from 1 to 2 by 0.02, takes about 50 frames,
        // and the fall to 0.5 about 75.
        if (currentRatio > growthBound - epsilon) {
            grow = false;
            shrink = true;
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
    t.Field("combo", &BtnPulse::combo).Doc("start from nothing and hide after the rest");
    t.Field("approachSpeed", &BtnPulse::approachSpeed)
        .Doc("how much the scale ratio moves toward its bound each frame");
    t.Field("growthBound", &BtnPulse::growthBound).Doc("the scale ratio of the peak");
    t.Field("shrinkBound", &BtnPulse::shrinkBound).Doc("the scale ratio of the low point");
    t.Field("currentRatio", &BtnPulse::currentRatio).Doc("the scale ratio it starts at");
    t.Field("wait", &BtnPulse::wait).Doc("rest at the peak after waitCounter growths");
    t.Field("waitCounter", &BtnPulse::waitCounter).Doc("growths before it rests");
    t.Field("waitSeconds", &BtnPulse::waitSeconds).Doc("seconds it rests at the peak");
    t.Field("otherScale", &BtnPulse::otherScale).Doc("pulse about its own scale rather than 1");
}

}  // namespace game
