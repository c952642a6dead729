/*
 * Registers the marker type by name, with no fields to load.
 */
#include "control/Follower.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_COMPONENT(Follower, "Follower") {}

}  // namespace game
