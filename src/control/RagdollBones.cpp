/*
 * Sets the velocity of one random bone on every activation; a ragdoll facing along z gets (0, 25,
 * -50).
 */
#include "control/RagdollBones.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Random.h"

namespace game {

using namespace platform;

void RagdollBones::onActivate() {
    if (bones.empty()) return;
    // Relies on Range leaving out its upper bound: 12 bones give an index from 0 to 11. An unset
    // entry means no kick that time.
    const int32_t index = Random::Global().Range(0, static_cast<int32_t>(bones.size()));
    if (Rigidbody* bone = bones[static_cast<size_t>(index)].get())
        bone->SetVelocity(Vec3{0, kUp, 0} + transform().forward() * -kBack);
}

SKIPPERHOP_COMPONENT(RagdollBones, "RagdollBones") {
    t.Field("bones", &RagdollBones::bones)
        .Doc("the ragdoll's bones; one, picked at random, is thrown when a copy comes into play");
}

}  // namespace game
