/*
 * Walks a character by stick, with the work split between frames and physics steps. Each frame
 * turns the stick into a facing, a walking direction and an animation speed; each physics step
 * then moves the body along the latest direction. A step looks for a wall ahead, then for ground
 * below, and from these works out one new position. The ground it stands on is remembered between
 * steps, so that moving ground takes it along.
 */
#include "control/CharacterMovement.h"

#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace platform;

namespace {

// Below this squared length a direction to face is meaningless.
constexpr float kNoDirection = 9.99999944e-11f;
constexpr float kGroundProbeRadius = 0.5f;
// Ground further below than this is not found, and the character falls.
constexpr float kGroundProbeReach = 5;

}  // namespace

// Euler angles may come back as 0 to 360, so left of straight ahead reads as just under 360. With
// limits of -45 and 45, 350 stays, 300 becomes 315, 50 becomes 45, and -10 is first turned into
// 350. It adds a full turn once at most, and expects from to be zero or less and to be no more
// than 180.
float CharacterMovement::ClampAngle(float angle, float from, float to) {
    if (angle < 0) angle += 360;
    if (angle > 180) return std::max(angle, from + 360);
    return std::min(angle, to);
}

void CharacterMovement::onCreate() {
    t = &transform();
}

void CharacterMovement::onFirstFrame() {
    game = GameManager::Instance;
}

void CharacterMovement::onFrame() {
    const Joystick* stick = joystick.get();
    horizontal = stick ? stick->Horizontal() : 0;
    vertical = stick ? stick->Vertical() : 0;
    const float dt = Time::deltaTime();
    float aim = 0;
    if (rotationCamera) {
        // The new yaw is built from the current one, so the turn adds up over frames, and the
        // limits are measured from the parent's facing.
        const float yaw = ClampAngle(t->localEulerAngles().y + horizontal * rotationSpeed * dt,
                                     -maxRotationLimit, maxRotationLimit);
        t->SetLocalEulerAngles({0, yaw, 0});
        _inputs = t->forward() * vertical;
        aim = vertical;
    } else {
        _inputs = {horizontal, 0, vertical};
        // With the stick at rest the character keeps its last facing.
        if (_inputs.SqrMagnitude() >= kNoDirection) transform().SetForward(_inputs);
        // Sideways or backwards the animation plays its reverse speed.
        aim = (vertical > 0 ? 1.0f : -1.0f) * std::fabs(vertical + horizontal);
    }
    // Eases toward the aim by a share of what is left: a tenth at a dt of 0.02. The clamp keeps a
    // frame longer than 0.2 seconds from overshooting.
    animationSpeed += (aim - animationSpeed) * Mathf::Clamp01(dt * 5);
    if (Animator* a = anim.get()) a->SetFloat(speedHash, animationSpeed);
}

// Gives how far moving ground has slid since the last step. The first step on new ground only
// records its position and carries nothing; if it then goes from x 2 to 2.1, the next step carries
// 0.1. As it updates that record, it must run once per step. Ground without a body, or with one
// that is not kinematic, carries nothing.
Vec3 CharacterMovement::Carry(Rigidbody* ground) {
    if (!ground || !ground->isKinematic()) {
        standingOn_ = {};
        return Vec3::Zero();
    }
    const Vec3 now = ground->position();
    const Vec3 moved = standingOn_.get() == ground ? now - standingAt_ : Vec3::Zero();
    standingOn_ = *ground;
    standingAt_ = now;
    // The height follows the ground probe; only the slide along the ground is carried.
    return {moved.x, 0, moved.z};
}

void CharacterMovement::onPhysicsStep() {
    // A step not taken forgets the ground, so the next one does not carry two steps' slide.
    if (game && game->gameOver()) {
        standingOn_ = {};
        return;
    }
    Rigidbody* body = _body.get();
    if (!body) return;
    const float fixedStep = Time::fixedDeltaTime();
    // Read once, before anything moves, so the whole step is worked out from a single starting
    // position.
    const Vec3 p = body->position();
    const float step = moveSpeed * fixedStep;
    Vec3 move = _inputs * step;

    RaycastHit hit;
    // The probe looks along the walk, not along the facing. A hit skips the entire step, height
    // and carried slide included, and forgets the ground so that the slide missed meanwhile is not
    // made up in one jump.
    if (const Transform* wall = wallChecker.get();
        wall && Physics::SphereCast(wall->position(), wallDetectRadius, move, wallOffset,
                                    wallLayer.value, hit)) {
        standingOn_ = {};
        return;
    }

    float y = p.y + _inputs.y * step;
    const Transform* ground = groundChecker.get();
    if (ground && Physics::SphereCast(ground->position(), kGroundProbeRadius, Vec3::Down(),
                                      kGroundProbeReach, groundLayer.value, hit)) {
        // Closes a share of the gap to the target height: at a step of 0.02 and a groundLerpSpeed
        // of 10 that is a fifth, so a ledge 1 unit higher lifts it 0.2 in the first step. The
        // clamp stops high speeds from overshooting.
        y += (hit.point.y + groundOffset - y) * Mathf::Clamp01(fixedStep * groundLerpSpeed);
        // Added after the wall probe, which therefore sees only the character's own walking.
        move += Carry(hit.rigidbody);
    } else {
        standingOn_ = {};
        // No ground in reach: it falls, past the edge of a pad as much as from a height, until
        // ground comes within reach or a fail zone ends the level. The velocity is cleared
        // every step, so this is a fall at a constant speed.
        y += Physics::gravity().y * fixedStep;
    }
    // Speed picked up from gravity or collisions would otherwise add to the position set next.
    body->SetVelocity(Vec3::Zero());
    body->MovePosition({p.x + move.x, y, p.z + move.z});
}

SKIPPERHOP_COMPONENT(CharacterMovement, "CharacterMovement") {
    // Fields marked as unused stay registered for the sake of older content, so removing one
    // affects what that content can load.
    t.Field("_controller", &CharacterMovement::_controller)
        .Doc("the character controller it moves; not read in play, kept for older content");
    t.Field("groundOffset", &CharacterMovement::groundOffset)
        .Doc("height kept above the ground the probe hits, in units");
    t.Field("groundChecker", &CharacterMovement::groundChecker)
        .Doc("where the ground probe starts; without it the height is left alone");
    t.Field("groundLayer", &CharacterMovement::groundLayer)
        .Doc("the layers the ground probe lands on");
    t.Field("groundLerpSpeed", &CharacterMovement::groundLerpSpeed)
        .Doc("how fast it eases to the ground's height, per second");
    t.Field("joystick", &CharacterMovement::joystick)
        .Doc("the on-screen stick it steers by; without one the input state's stick");
    t.Field("rotationSpeed", &CharacterMovement::rotationSpeed)
        .Doc("degrees a second it turns at full sideways input");
    t.Field("moveSpeed", &CharacterMovement::moveSpeed).Doc("units a second it walks forward");
    t.Field("_body", &CharacterMovement::_body)
        .Doc("the rigid body it moves, when it has one instead of a plain transform");
    t.Field("maxRotationLimit", &CharacterMovement::maxRotationLimit)
        .Doc("the most it may turn either way from straight ahead, in degrees");
    t.Field("anim", &CharacterMovement::anim)
        .Doc("the animator told the walking speed (\"Speed\")");
    t.Field("wallChecker", &CharacterMovement::wallChecker)
        .Doc("where the wall probe starts; without it nothing stops the walk");
    t.Field("wallOffset", &CharacterMovement::wallOffset)
        .Doc("how far ahead the wall probe reaches, in units");
    t.Field("wallDetectRadius", &CharacterMovement::wallDetectRadius)
        .Doc("radius of the wall probe's sphere, in units");
    t.Field("wallLayer", &CharacterMovement::wallLayer).Doc("the layers that stop the walk");
    t.Field("stopSpeed", &CharacterMovement::stopSpeed)
        .Doc("not used in play; kept so older content loads");
    t.Field("target", &CharacterMovement::target)
        .Doc("not used in play; kept so older content loads");
    t.Field("rotationCamera", &CharacterMovement::rotationCamera)
        .Doc(
            "steer by turning and walk along its forward, rather than walk where the stick points");
    t.Field("lerpSpeed", &CharacterMovement::lerpSpeed)
        .Doc("not used in play; kept so older content loads");
}

}  // namespace game
