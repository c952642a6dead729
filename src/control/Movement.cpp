/*
 * Registers Movement under its name with an empty field list.
 */
#include "control/Movement.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_COMPONENT(Movement, "Movement") {}

}  // namespace game
