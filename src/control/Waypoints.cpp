/*
 * Registers an ordered list of path markers as plain content data, without behaviour.
 */
#include "control/Waypoints.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_COMPONENT(Waypoints, "Waypoints") {
    t.Field("waypoints", &Waypoints::waypoints)
        .Doc("markers of a path, in order; a list for other components to read");
}

}  // namespace game
