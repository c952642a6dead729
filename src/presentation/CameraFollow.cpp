#include "presentation/CameraFollow.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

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
    const Transform* t = target.get();
    if (!g || g->gameOver() || !t) return;
    const float k = Mathf::Clamp01(lerpSpeed * Time::deltaTime());
    transform().SetPosition(Vec3::Lerp(transform().position(), t->position() + offset, k));
}

// A rig that starts at the world origin is never moved back.
void CameraFollow::Prepare() {
    if (startPos.SqrMagnitude() < 9.99999944e-11f) return;
    transform().SetPosition(startPos);
}

SKIPPERHOP_COMPONENT(CameraFollow, "CameraFollow") {
    t.Field("target", &CameraFollow::target);
    t.Field("offset", &CameraFollow::offset);
    t.Field("lerpSpeed", &CameraFollow::lerpSpeed);
}

}  // namespace game
