/*
 * Forwards a contact to the Dismount it refers to when the other object's layer is in
 * collisionLayer.
 */
#include "control/NotKinematicOnCollision.h"

#include "control/Dismount.h"
#include "platform/content/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

using namespace platform;

void NotKinematicOnCollision::onContactBegin(Collision& collision) {
    if (collisionLayer.Contains(collision.layer)) DismountObjects();
}

// Registered as callable too, so content can knock the bodies loose without a contact; the layer
// test belongs to onContactBegin and is not applied here. An unset dismount makes it do nothing.
void NotKinematicOnCollision::DismountObjects() {
    // A Dismount removes itself once it has worked; later hits find nothing to do.
    if (Dismount* d = dismount.get()) d->DismountObjects();
}

SKIPPERHOP_COMPONENT(NotKinematicOnCollision, "NotKinematicOnCollision") {
    t.Field("collisionLayer", &NotKinematicOnCollision::collisionLayer)
        .Doc("the layers whose objects knock the bodies loose by running into it");
    t.Field("dismount", &NotKinematicOnCollision::dismount)
        .Doc("the dismount whose bodies are knocked loose");
    t.Callable("DismountObjects", &NotKinematicOnCollision::DismountObjects);
}

}  // namespace game
