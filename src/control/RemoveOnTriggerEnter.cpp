/*
 * Deactivates its own object, not the one that entered, when the other's layer is in
 * collisionLayer; the object is not destroyed and can be activated again.
 */
#include "control/RemoveOnTriggerEnter.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void RemoveOnTriggerEnter::onOverlapBegin(Collider& other) {
    if (collisionLayer.Contains(other.gameObject().layer())) gameObject().SetActive(false);
}

SKIPPERHOP_COMPONENT(RemoveOnTriggerEnter, "RemoveOnTriggerEnter") {
    t.Field("collisionLayer", &RemoveOnTriggerEnter::collisionLayer)
        .Doc("the layers whose objects hide it by entering");
}

}  // namespace game
