/*
 * Swings an object between two markers by folding a running value t into a triangle wave. MoveTo
 * reads the markers anew on each call, so the path follows them if they move. A level win or a
 * contact on stopLayer destroys this component alone, which leaves the object where it was.
 */
#include "control/MoveBetweenPoints.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/services/Random.h"

#include <cmath>

namespace game {

using namespace platform;

void MoveBetweenPoints::onActivate() {
    GameManager::OnLevelWin.Add<&MoveBetweenPoints::LevelEnd>(this);
}

void MoveBetweenPoints::onDeactivate() {
    GameManager::OnLevelWin.Remove<&MoveBetweenPoints::LevelEnd>(this);
}

void MoveBetweenPoints::onFirstFrame() {
    if (!randomStart) return;
    // Values from 0 to 1 lie on the outward leg, where the wave equals t, so the next onFrame
    // continues from this spot without a jump.
    t = Random::Global().Range(0.0f, 1.0f);
    MoveTo(t);
}

void MoveBetweenPoints::onFrame() {
    t += Time::deltaTime() * moveSpeed;
    // A triangle wave of period 2: out to the right marker and back.
    const float r = std::clamp(t - std::floor(t / 2) * 2, 0.0f, 2.0f);
    // For t = 3.25, r is 1.25 and the result 0.75, on the way back to the left marker.
    MoveTo(1 - std::fabs(r - 1));
}

void MoveBetweenPoints::MoveTo(float at) {
    const Transform* left = leftBoundary.get();
    const Transform* right = rightBoundary.get();
    // With either marker unset the object stays put, though t keeps advancing.
    if (left && right) transform().SetPosition(Vec3::Lerp(left->position(), right->position(), at));
}

void MoveBetweenPoints::onContactBegin(Collision& collision) {
    if (stopLayer.Contains(collision.layer)) World::Current().Destroy(*this);
}

void MoveBetweenPoints::LevelEnd() {
    World::Current().Destroy(*this);
}

SKIPPERHOP_COMPONENT(MoveBetweenPoints, "MoveBetweenPoints") {
    t.Field("moveSpeed", &MoveBetweenPoints::moveSpeed)
        .Doc("legs a second: one leg takes 1 / moveSpeed seconds");
    t.Field("randomStart", &MoveBetweenPoints::randomStart)
        .Doc("start at a random point of the swing rather than at the left marker");
    t.Field("leftBoundary", &MoveBetweenPoints::leftBoundary).Doc("one end of the swing");
    t.Field("rightBoundary", &MoveBetweenPoints::rightBoundary).Doc("the other end of the swing");
    t.Field("stopLayer", &MoveBetweenPoints::stopLayer)
        .Doc("a solid contact with these layers stops it for good");
}

}  // namespace game
