/*
 * Moves the object by a signed speed and reverses the sign at either end of its range. The first
 * frame records the middle of that range and settles speed and direction, which onFrame then
 * relies on.
 */
#include "control/MovingPlatform.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Random.h"

#include <cmath>

namespace game {

using namespace platform;

void MovingPlatform::onFirstFrame() {
    startPosition = transform().position();
    if (speed < 1) speed = Random::Global().Range(1.0f, 15.0f);
    _speed = Random::Global().Range(0.0f, 1.0f) < 0.5f ? -speed : speed;
}

void MovingPlatform::onFrame() {
    Transform& t = transform();
    t.SetPosition(t.position() + movingVector * _speed * Time::deltaTime());
    Vec3 p = t.position();
    const auto reach = static_cast<float>(maxDeltaMovement);
    // Putting the object back on the limit before the sign flips keeps the next frame from finding
    // it outside and flipping again. From a start x of 10 the limits are 4 and 16.
    if (p.x < startPosition.x - reach) {
        p.x = startPosition.x - reach;
        t.SetPosition(p);
        _speed = -_speed;
    } else if (p.x > startPosition.x + reach) {
        p.x = startPosition.x + reach;
        t.SetPosition(p);
        _speed = -_speed;
    }
}

SKIPPERHOP_COMPONENT(MovingPlatform, "MovingPlatform") {
    t.Field("speed", &MovingPlatform::speed);
    t.Rule("speed", [](const MovingPlatform& c) -> std::string {
        return std::isfinite(c.speed) ? "" : "a platform's speed must be a number";
    });
}

}  // namespace game
