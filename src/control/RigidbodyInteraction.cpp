/*
 * Turns a character controller's hit into a horizontal velocity for the body it ran into, leaving
 * out kinematic bodies and hits made while moving downwards.
 */
#include "control/RigidbodyInteraction.h"

#include "platform/content/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

void RigidbodyInteraction::onControllerHit(ControllerHit& hit) {
    Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    if (!body || body->isKinematic()) return;
    // Compared in double precision, as the stored -0.3 reads just below -0.3.
    if (static_cast<double>(hit.moveDirection.y) < -0.3) return;
    const auto power = static_cast<float>(pushPower);
    // The velocity is replaced, not added to, so repeated hits do not build up speed. Direction
    // (0.6, 0, 0.8) with pushPower 3 gives (1.8, 0, 2.4).
    body->SetVelocity({hit.moveDirection.x * power, 0, hit.moveDirection.z * power});
}

SKIPPERHOP_COMPONENT(RigidbodyInteraction, "RigidbodyInteraction") {
    t.Field("pushPower", &RigidbodyInteraction::pushPower)
        .Doc("speed given to a free body it walks into, times the walk's direction");
}

}  // namespace game
