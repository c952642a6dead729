#include "control/StartWaypointRun.h"

#include "control/LerpMultipleWaypoints.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace game {

using namespace platform;

void StartWaypointRun::onOverlapBegin(Collider& other) {
    if (started || !other.gameObject().CompareTag("Player")) return;
    LerpMultipleWaypoints* run = mover.get();
    if (!run) return;
    started = true;
    run->MoveThroughWaypoints(run->_waypoints, moveSpeed, moveTransform.get());
}

SKIPPERHOP_COMPONENT(StartWaypointRun, "StartWaypointRun") {
    t.Field("mover", &StartWaypointRun::mover);
    t.Field("moveTransform", &StartWaypointRun::moveTransform);
    t.Field("moveSpeed", &StartWaypointRun::moveSpeed);
    t.Rule("moveSpeed", [](const StartWaypointRun& c) -> std::string {
        return std::isfinite(c.moveSpeed) && c.moveSpeed > 0 ? "" : "the run needs a speed above 0";
    });
}

}  // namespace game
