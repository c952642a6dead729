/*
 * Draws the three coordinates straight into point at creation; SnakeWithRandomSphere later scales
 * them to place the item around its anchor.
 */
#include "mechanics/RandomSpherePoint.h"

#include "platform/content/TypeRegistry.h"
#include "platform/services/Random.h"

namespace game {

void RandomSpherePoint::onCreate() {
    platform::Random::Global().InsideUnitSphere(point.x, point.y, point.z);
}

SKIPPERHOP_COMPONENT(RandomSpherePoint, "RandomSpherePoint") {
    t.Field("point", &RandomSpherePoint::point);
}

}  // namespace game
