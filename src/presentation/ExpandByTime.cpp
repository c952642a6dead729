/*
 * Adds to the object's scale each frame and destroys this component once the scale is close enough
 * to its maximum. A game over skips the whole frame, the end check included.
 */
#include "presentation/ExpandByTime.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace game {

using namespace platform;

void ExpandByTime::onFirstFrame() {
    game = GameManager::Instance;
}

void ExpandByTime::onFrame() {
    if (GameManager* g = game.get(); g && g->gameOver()) return;
    Transform& t = transform();
    const Vec3 scale = t.localScale();
    const Vec3 d = scale - maxScale;
    // The squared distance ends growth about 0.32 short of the maximum: for a maximum of 2 on each
    // axis, 1.8 gives 0.12 and goes on, 1.82 gives 0.097 and stops. The x test ends it when a
    // large step jumps past that range.
    if (d.x * d.x + d.y * d.y + d.z * d.z > 0.1f && scale.x < maxScale.x) {
        t.SetLocalScale(scale + scaleVector * (growSpeed * Time::deltaTime()));
    } else if (!destroyPending()) {
        World::Current().Destroy(*this);
    }
}

SKIPPERHOP_COMPONENT(ExpandByTime, "ExpandByTime") {
    t.Field("keepAlive", &ExpandByTime::keepAlive)
        .Doc("not used in play; kept so older content loads");
    t.Field("growSpeed", &ExpandByTime::growSpeed)
        .Doc("how fast it grows, times scaleVector, per second");
    t.Field("scaleVector", &ExpandByTime::scaleVector)
        .Doc("how much each axis grows, relative to the others");
    t.Field("maxScale", &ExpandByTime::maxScale).Doc("the scale it stops growing at");
}

}  // namespace game
