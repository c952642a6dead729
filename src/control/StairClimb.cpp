/*
 * Detects low steps ahead of a walking body with pairs of rays and raises the body while it meets
 * one. onCreate caches the Rigidbody; each physics step stepClimb casts a lower and, if that hits,
 * an upper ray per probe direction, gathers the results in one flag and asks the body for at most
 * one lift.
 */
#include "control/StairClimb.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace game {

using namespace platform;

void StairClimb::onCreate() {
    rb = gameObject().GetComponent<Rigidbody>();
}

void StairClimb::onPhysicsStep() {
    stepClimb();
}

void StairClimb::stepClimb() {
    const GameObject* lower = stepRayLower.get();
    const GameObject* upper = stepRayUpper.get();
    if (!lower || !upper) return;
    // Local directions: straight ahead, and 1.5 to the side for each 1 forward. Converted to world
    // space below, they turn with the character's facing.
    static constexpr Vec3 kProbes[] = {{0, 0, 1}, {1.5f, 0, 1}, {-1.5f, 0, 1}};
    // At stepHeight 0.3 and a fixed step of 0.02 s a found step lifts the body 0.006 units.
    bool step = false;
    for (const Vec3 local : kProbes) {
        const Vec3 direction = transform().TransformDirection(local);
        if (!Physics::RaycastAny(lower->transform().position(), direction, maxDist,
                                 groundLayer.value))
            continue;
        // Blocked at the upper height too: a wall, not a step.
        if (Physics::RaycastAny(upper->transform().position(), direction, maxDist,
                                groundLayer.value))
            continue;
        step = true;
    }
    // Every probe that sees a step asks for the same lift from the same position, so one lift.
    // It rides on top of the walker's own move of this step, whichever component runs first.
    if (Rigidbody* body = rb.get(); body && step)
        body->MoveBy({0, stepHeight * Time::fixedDeltaTime(), 0});
}

SKIPPERHOP_COMPONENT(StairClimb, "StairClimb") {
    t.Field("groundLayer", &StairClimb::groundLayer)
        .Doc("the layers of steps and walls the rays meet");
    t.Field("stepRayUpper", &StairClimb::stepRayUpper)
        .Doc("where the upper ray starts: what it misses is low enough to step onto");
    t.Field("stepRayLower", &StairClimb::stepRayLower)
        .Doc("where the lower ray starts, at the feet");
    t.Field("stepHeight", &StairClimb::stepHeight)
        .Doc("units a second the body rises while it meets a step");
    t.Field("stepSmooth", &StairClimb::stepSmooth)
        .Doc("not used in play; kept so older content loads");
    t.Field("maxDist", &StairClimb::maxDist).Doc("how far ahead both rays reach, in units");
    // Zero passes, as it is the default, while NaN fails the comparison and is reported.
    t.Rule("maxDist", [](const StairClimb& c) -> std::string {
        return c.maxDist >= 0 ? "" : "the step rays cannot reach a negative distance";
    });
}

}  // namespace game
