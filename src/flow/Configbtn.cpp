/*
 * Scales a button by moving currentRatio a fixed step per frame towards a bound, so approachSpeed
 * counts per frame, not per second. Growing wins while both flags are set, which is why callers
 * set one and clear the other.
 */
#include "flow/Configbtn.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace game {

void Configbtn::onActivate() {
    scaleVector_ = {1, 1, 1};
    transform().SetLocalScale({0, 0, 0});
    grow = true;
}

void Configbtn::onFrame() {
    if (grow) {
        currentRatio = platform::Mathf::MoveTowards(currentRatio, growthBound, approachSpeed);
        transform().SetLocalScale(scaleVector_ * currentRatio);
        // Growth ends within epsilon_ of the bound: from 0 at 0.2 a frame, the fifth frame reaches
        // 1 and clears the flag.
        grow = currentRatio <= growthBound - epsilon_;
    } else if (shrink) {
        currentRatio = platform::Mathf::MoveTowards(currentRatio, shrinkBound, approachSpeed);
        transform().SetLocalScale(scaleVector_ * currentRatio);
        if (currentRatio < shrinkBound + epsilon_) {
            shrink = false;
            gameObject().SetActive(false);
        }
    }
}

SKIPPERHOP_COMPONENT(Configbtn, "Configbtn") {
    t.Field("approachSpeed", &Configbtn::approachSpeed);
    t.Field("growthBound", &Configbtn::growthBound);
    t.Field("shrinkBound", &Configbtn::shrinkBound);
    t.Field("currentRatio", &Configbtn::currentRatio);
    t.Field("grow", &Configbtn::grow);
    t.Field("shrink", &Configbtn::shrink);
    t.Field("delay", &Configbtn::delay);
}

}  // namespace game
