#include "control/Waypoints.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_COMPONENT(Waypoints, "Waypoints") {
    t.Field("waypoints", &Waypoints::waypoints);
}

}  // namespace game
