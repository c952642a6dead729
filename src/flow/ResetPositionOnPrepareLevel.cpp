/*
 * Pins a body to its start point between two GameManager events. Prepare makes it kinematic and
 * puts it back, and StartLevel, run on OnNextLevel, hands it to the simulation again. Both
 * handlers are attached while the component is active.
 */
#include "flow/ResetPositionOnPrepareLevel.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

void ResetPositionOnPrepareLevel::onActivate() {
    GameManager::OnNextLevel.Add<&ResetPositionOnPrepareLevel::StartLevel>(this);
    GameManager::OnPrepareLevel.Add<&ResetPositionOnPrepareLevel::Prepare>(this);
}

void ResetPositionOnPrepareLevel::onDeactivate() {
    GameManager::OnNextLevel.Remove<&ResetPositionOnPrepareLevel::StartLevel>(this);
    GameManager::OnPrepareLevel.Remove<&ResetPositionOnPrepareLevel::Prepare>(this);
}

void ResetPositionOnPrepareLevel::Prepare() {
    // The first preparation captures this object's position. The squared limit means a distance
    // under 0.00001; a start at (0, 2, 0) has a squared distance of 3, so later calls keep it.
    if (Vec3::SqrDistance(startPos, Vec3::One()) < 1e-10f) startPos = transform().position();
    Rigidbody* body = rb.get();
    if (!body) return;
    body->SetKinematic(true);
    body->transform().SetPosition(startPos);
    body->SetAngularVelocity(Vec3::Zero());
    body->SetVelocity(Vec3::Zero());
    body->transform().SetRotation(Quat::Identity());
}

void ResetPositionOnPrepareLevel::StartLevel() {
    if (Rigidbody* body = rb.get()) body->SetKinematic(false);
}

SKIPPERHOP_COMPONENT(ResetPositionOnPrepareLevel, "ResetPositionOnPrepareLevel") {
    t.Field("rb", &ResetPositionOnPrepareLevel::rb)
        .Doc("a body woken (made not kinematic) each time its object is put back");
}

}  // namespace game
