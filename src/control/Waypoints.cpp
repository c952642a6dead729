/*
 * Registers the point list for content and reports any path holding fewer than two entries,
 * counting absent ones too.
 */
#include "control/Waypoints.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_COMPONENT(Waypoints, "Waypoints") {
    t.Field("waypoints", &Waypoints::waypoints);
    t.Rule("waypoints", [](const Waypoints& c) -> std::string {
        return c.waypoints.size() >= 2 ? "" : "a path needs at least two points";
    });
}

}  // namespace game
