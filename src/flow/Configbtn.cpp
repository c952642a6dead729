/*
 * Animates a button's scale through currentRatio, one step per frame towards growthBound or
 * shrinkBound. onActivate starts the growth, ConfigButton flips grow and shrink, and onFrame
 * clears the flag when its bound is reached.
 */
#include "flow/Configbtn.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace game {

void Configbtn::onActivate() {
    scaleVector_ = {1, 1, 1};
    // Keeps the button invisible until onFrame sets a scale, so it does not flash at its old size.
    transform().SetLocalScale({0, 0, 0});
    grow = true;
}

void Configbtn::onFrame() {
    if (grow) {
        // The step is per frame, not per second: from 0 to 1 at 0.2 takes five frames.
        currentRatio = platform::Mathf::MoveTowards(currentRatio, growthBound, approachSpeed);
        transform().SetLocalScale(scaleVector_ * currentRatio);
        grow = currentRatio <= growthBound - epsilon_;
    } else if (shrink) {
        currentRatio = platform::Mathf::MoveTowards(currentRatio, shrinkBound, approachSpeed);
        transform().SetLocalScale(scaleVector_ * currentRatio);
        if (currentRatio < shrinkBound + epsilon_) {
            // Cleared before hiding, since onActivate does not clear it and a leftover shrink
            // would run after the next growth.
            shrink = false;
            gameObject().SetActive(false);
        }
    }
}

SKIPPERHOP_COMPONENT(Configbtn, "Configbtn") {
    t.Field("approachSpeed", &Configbtn::approachSpeed)
        .Doc("how much the scale ratio moves toward its bound each frame");
    t.Field("growthBound", &Configbtn::growthBound).Doc("the scale ratio it grows to");
    t.Field("shrinkBound", &Configbtn::shrinkBound).Doc("the scale ratio it shrinks to");
    t.Field("currentRatio", &Configbtn::currentRatio)
        .Doc("the scale ratio it starts at, times its own scale");
    t.Field("grow", &Configbtn::grow).Doc("whether it starts growing");
    t.Field("shrink", &Configbtn::shrink).Doc("whether it starts shrinking");
    t.Field("delay", &Configbtn::delay).Doc("not used in play; kept so older content loads");
}

}  // namespace game
