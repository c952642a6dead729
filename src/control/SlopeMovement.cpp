/*
 * Keeps a character at a set height over uneven ground. Each frame one downward ray from
 * _groundChecker looks for the ground, and only a hit moves the object, in y alone, by a fraction
 * of the remaining distance.
 */
#include "control/SlopeMovement.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace game {

using namespace platform;

void SlopeMovement::onFrame() {
    MoveSlope();
}

void SlopeMovement::MoveSlope() {
    const Transform* checker = _groundChecker.get();
    // A GroundDistance of 0.4 makes the ray 2 units long.
    if (!checker || !Physics::Raycast(checker->position(), Vec3::Down(), GroundDistance * 5,
                                      GroundLayer.value, hit))
        return;
    // The world height of the ground against the local height of the character, as designed:
    // the character sits at the top of its hierarchy.
    const Vec3 l = transform().localPosition();
    // At 0.02 s and slopeSpeed 10 the fraction is 0.2: from height 2 towards ground 3 plus offset
    // 1 it rises to 2.4. The clamp stops a long frame from overshooting; at 0.2 s it lands on 4.
    const float t = Mathf::Clamp01(Time::deltaTime() * slopeSpeed);
    transform().SetLocalPosition({l.x, l.y + (hit.point.y + groundOffset - l.y) * t, l.z});
}

SKIPPERHOP_COMPONENT(SlopeMovement, "SlopeMovement") {
    t.Field("_groundChecker", &SlopeMovement::_groundChecker).Doc("where the ground ray starts");
    t.Field("GroundDistance", &SlopeMovement::GroundDistance)
        .Doc("a fifth of how far down the ground ray reaches, in units");
    t.Field("slopeSpeed", &SlopeMovement::slopeSpeed)
        .Doc("how fast it eases to the ground's height, per second");
    t.Field("groundOffset", &SlopeMovement::groundOffset)
        .Doc("height kept above the ground the ray hits, in units");
    t.Field("GroundLayer", &SlopeMovement::GroundLayer).Doc("the layers the ground ray lands on");
}

}  // namespace game
