#include "presentation/CameraFollow.h"

#include "control/RagdollActivator.h"
#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>

namespace game {

using namespace platform;

void CameraFollow::onCreate() {
    startPos = transform().position();
    if (const Transform* t = target.get()) offset = startPos - t->position();
}

void CameraFollow::onFirstFrame() {
    game = GameManager::Instance;
}

void CameraFollow::onActivate() {
    GameManager::OnPrepareLevel.Add<&CameraFollow::Prepare>(this);
}

void CameraFollow::onDeactivate() {
    GameManager::OnPrepareLevel.Remove<&CameraFollow::Prepare>(this);
}

void CameraFollow::onFrame() {
    const GameManager* g = game.get();
    if (!g) return;
    if (g->gameOver()) {
        const Transform* body = fallWatched_ ? FallenBody() : nullptr;
        if (!body) return;
        // The body may drop off the track and fall for ever; the camera stays above the track.
        Vec3 place = body->position() + (lossOffset == Vec3::Zero() ? offset : lossOffset);
        place.y = std::max(place.y, lossLowestY);
        EaseTo(place);
        return;
    }
    // A loss during this play may be watched again.
    fallWatched_ = true;
    // A target out of play (the flap character resting while a walker has the camera's rig)
    // leaves the camera to whoever drives it.
    const Transform* t = target.get();
    if (t && t->gameObject().activeInHierarchy()) EaseTo(t->position() + offset);
}

void CameraFollow::EaseTo(Vec3 place) {
    const float k = Mathf::Clamp01(lerpSpeed * Time::deltaTime());
    transform().SetPosition(Vec3::Lerp(transform().position(), place, k));
}

// The live ragdoll that replaced the character at the last loss, if any.
const Transform* CameraFollow::FallenBody() const {
    const RagdollActivator* ragdolls = RagdollActivator::Instance.get();
    const GameObject* body = ragdolls ? ragdolls->ragdollCopy() : nullptr;
    return body && body->activeInHierarchy() ? &body->transform() : nullptr;
}

// A rig that starts at the world origin is never moved back.
void CameraFollow::Prepare() {
    // The fallen body stays for the rest of this frame; the preparation ends watching it.
    fallWatched_ = false;
    if (startPos.SqrMagnitude() < 9.99999944e-11f) return;
    transform().SetPosition(startPos);
}

SKIPPERHOP_COMPONENT(CameraFollow, "CameraFollow") {
    t.Field("target", &CameraFollow::target).Doc("what the camera follows");
    t.Field("offset", &CameraFollow::offset)
        .Doc("where it keeps from its target, in units; taken from where they start");
    t.Field("lerpSpeed", &CameraFollow::lerpSpeed)
        .Doc("share of the gap to its place closed per second");
    t.Field("lossOffset", &CameraFollow::lossOffset)
        .Doc("where it keeps from the fallen ragdoll, in units; zero: the play offset");
    t.Field("lossLowestY", &CameraFollow::lossLowestY)
        .Doc("the lowest height it follows a falling ragdoll to, in units");
}

}  // namespace game
