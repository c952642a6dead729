/*
 * Works as a one-shot trigger: the first overlap by the tagged character that finds a mover starts
 * the run, and started blocks every later one.
 */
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
    // Set only once a mover is known to exist, so an entry without one does not use up the single
    // start.
    started = true;
    run->MoveThroughWaypoints(run->_waypoints, moveSpeed, moveTransform.get());
}

SKIPPERHOP_COMPONENT(StartWaypointRun, "StartWaypointRun") {
    t.Field("mover", &StartWaypointRun::mover)
        .Doc("the waypoint run started when the character enters");
    t.Field("moveTransform", &StartWaypointRun::moveTransform)
        .Doc("the object carried through the run's points");
    // A run at speed 0 would never end and hold the mover from every later run.
    t.Field("moveSpeed", &StartWaypointRun::moveSpeed)
        .Doc("units a second along the run")
        .Above(0.0f);
}

}  // namespace game
