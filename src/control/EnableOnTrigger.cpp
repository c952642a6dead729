/*
 * Turns an overlap into an animator trigger and keeps no state of its own, so each new entry sets
 * the trigger again.
 */
#include "control/EnableOnTrigger.h"

#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void EnableOnTrigger::onOverlapBegin(Collider& other) {
    // The layer tested is that of the collider's own object. Without an animator an accepted entry
    // has no effect.
    if (!playerLayer.Contains(other.gameObject().layer())) return;
    if (Animator* a = animator.get()) a->SetTrigger(activateHash);
}

SKIPPERHOP_COMPONENT(EnableOnTrigger, "EnableOnTrigger") {
    t.Field("enableObject", &EnableOnTrigger::enableObject)
        .Doc("not used in play; kept so older content loads");
    t.Field("playerLayer", &EnableOnTrigger::playerLayer)
        .Doc("the layers whose objects fire it on entering");
    t.Field("animator", &EnableOnTrigger::animator)
        .Doc("the animator given the trigger \"activate\" each time");
}

}  // namespace game
