#include "control/StartWaypointRun.h"

#include "control/LerpMultipleWaypoints.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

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
    // A run at speed 0 would never end and hold the mover from every later run.
    t.Field("moveSpeed", &StartWaypointRun::moveSpeed).Above(0.0f);
}

}  // namespace game
