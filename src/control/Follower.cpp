/*
 * Checks on creation that its object has a Rigidbody and logs a misuse with the object's path if
 * not; the component stays either way.
 */
#include "control/Follower.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

namespace game {

using namespace platform;

void Follower::onCreate() {
    if (!gameObject().GetComponent<Rigidbody>())
        Log::Misuse("Follower", gameObject().Path() + " has no Rigidbody, which a Follower needs");
}

SKIPPERHOP_COMPONENT(Follower, "Follower") {}

}  // namespace game
