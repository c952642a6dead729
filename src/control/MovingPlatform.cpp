/*
 * Advance holds the path and the turning, and two callbacks drive it. Without a Rigidbody onFrame
 * moves the transform; with one, onFrame steps aside and onPhysicsStep moves the body. Both share
 * _speed, whose sign is the current direction.
 */
#include "control/MovingPlatform.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Random.h"

#include <cmath>

namespace game {

using namespace platform;

void MovingPlatform::onFirstFrame() {
    startPosition = transform().position();
    if (speed < 1) speed = Random::Global().Range(1.0f, 15.0f);
    // The coin toss applies to a configured speed as well as to a drawn one.
    _speed = Random::Global().Range(0.0f, 1.0f) < 0.5f ? -speed : speed;
    body_ = gameObject().GetComponent<Rigidbody>();
    bodyAt_ = startPosition;
}

Vec3 MovingPlatform::Advance(Vec3 p, float dt) {
    p += movingVector * _speed * dt;
    const auto reach = static_cast<float>(maxDeltaMovement);
    // Clamping before the flip keeps the next step inside the range. Starting at x 10, a step to
    // 16.1 is put back to 16 and _speed changes sign.
    if (p.x < startPosition.x - reach) {
        p.x = startPosition.x - reach;
        _speed = -_speed;
    } else if (p.x > startPosition.x + reach) {
        p.x = startPosition.x + reach;
        _speed = -_speed;
    }
    return p;
}

void MovingPlatform::onFrame() {
    if (body_) return;
    Transform& t = transform();
    t.SetPosition(Advance(t.position(), Time::deltaTime()));
}

void MovingPlatform::onPhysicsStep() {
    Rigidbody* body = body_.get();
    if (!body) return;
    // It steps from the last position sent, not from where the body reports itself.
    bodyAt_ = Advance(bodyAt_, Time::fixedDeltaTime());
    body->MovePosition(bodyAt_);
}

SKIPPERHOP_COMPONENT(MovingPlatform, "MovingPlatform") {
    t.Field("speed", &MovingPlatform::speed)
        .Doc(
            "units a second it slides along x, up to 6 units either side; below 1 a random 1 to "
            "15, either way");
    t.Rule("speed", [](const MovingPlatform& c) -> std::string {
        return std::isfinite(c.speed) ? "" : "a platform's speed must be a number";
    });
}

}  // namespace game
