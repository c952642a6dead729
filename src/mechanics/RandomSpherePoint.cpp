/*
 * Draws a random offset into point once, on creation; the trail scales it by its radii each frame,
 * so the item keeps its spot.
 */
#include "mechanics/RandomSpherePoint.h"

#include "platform/content/TypeRegistry.h"
#include "platform/services/Random.h"

namespace game {

void RandomSpherePoint::onCreate() {
    platform::Random::Global().InsideUnitSphere(point.x, point.y, point.z);
}

SKIPPERHOP_COMPONENT(RandomSpherePoint, "RandomSpherePoint") {
    t.Field("point", &RandomSpherePoint::point)
        .Doc("the item's place in the trail's cloud, a point in the unit sphere; drawn at random");
}

}  // namespace game
