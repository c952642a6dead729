/*
 * Moves the character twice a frame: first by the walking input, then by a velocity of its own
 * that carries jumps, dashes and gravity. The ground test comes first, because both the landing
 * and the jump depend on it. Input is dropped while the game is over, but the velocity part still
 * runs, so a character in the air comes down.
 */
#include "control/Character.h"

#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace platform;

namespace {

// The speed a dash adds on one axis: the distance, spread over what the drag leaves of it.
// Without drag on the axis the dash adds nothing there.
float DashSpeed(float forward, float distance, float drag, float dt) {
    // Also keeps the division below from being by zero on a frame that takes no time.
    if (drag == 0 || dt <= 0) return 0;
    // The logarithm is negative and so is -dt, so the result keeps forward's sign. With forward 1,
    // distance 5, drag 8 and dt 0.02 it is 5 * 0.148 / 0.02, about 37 units a second.
    return forward * distance * std::log(1 / (dt * drag + 1)) / -dt;
}

}  // namespace

void Character::onFirstFrame() {
    _controller = gameObject().GetComponent<CharacterController>();
    // Without a child there is no ground test, so the character never counts as grounded and
    // cannot jump.
    if (transform().childCount() > 0) _groundChecker = transform().GetChild(0);
    game = GameManager::Instance;
}

void Character::onFrame() {
    const Transform* checker = _groundChecker.get();
    _isGrounded =
        checker && Physics::CheckSphere(checker->position(), GroundDistance, Ground.value);
    // Only a fall is stopped: the sphere can still touch the ground just after a jump, and
    // clearing an upward speed would cancel it.
    if (_isGrounded && _velocity.y < 0) _velocity.y = 0;

    const float dt = Time::deltaTime();
    CharacterController* controller = _controller.get();
    const bool held = game && game->gameOver();
    const Vec3 move =
        held ? Vec3::Zero() : Vec3{Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
    if (controller) controller->Move(move * dt * Speed);
    // Standing still gives no direction, so the last facing stays, and a dash follows it.
    if (move != Vec3::Zero()) transform().SetForward(move);
    if (Animator* a = anim.get()) a->SetFloat("Speed", std::min(move.Magnitude(), 1.0f));

    // The take-off speed that reaches JumpHeight before drag: height 2 under -9.81 gives the root
    // of 39.24, about 6.26. Gravity must not be positive, or the root has no real value.
    if (!held && Input::GetButtonDown("Jump") && _isGrounded)
        _velocity.y += std::sqrt(JumpHeight * -2 * Gravity);
    if (!held && Input::GetButtonDown("Dash")) {
        Log::Info("Dash");
        const Vec3 f = transform().forward();
        _velocity +=
            {DashSpeed(f.x, DashDistance, Drag.x, dt), 0, DashSpeed(f.z, DashDistance, Drag.z, dt)};
    }
    _velocity.y += Gravity * dt;
    // Dividing, rather than subtracting a share, means that drag on a long frame slows the speed
    // but cannot reverse it.
    _velocity.x /= 1 + Drag.x * dt;
    _velocity.y /= 1 + Drag.y * dt;
    _velocity.z /= 1 + Drag.z * dt;
    // The controller may have gone with a hit handler of the first move.
    if ((controller = _controller.get())) controller->Move(_velocity * dt);
}

SKIPPERHOP_COMPONENT(Character, "Character") {
    t.Field("Speed", &Character::Speed).Doc("walking speed, in units a second at full input");
    t.Field("JumpHeight", &Character::JumpHeight).Doc("how high \"Jump\" leaps, in units");
    t.Field("Gravity", &Character::Gravity)
        .Doc("the character's own vertical pull, in units a second squared (negative is down)");
    t.Field("GroundDistance", &Character::GroundDistance)
        .Doc("radius of the ground test sphere at its first child, in units");
    t.Field("anim", &Character::anim)
        .Doc("the animator whose Speed this walker sets (the figure's stride); empty: none");
    t.Field("DashDistance", &Character::DashDistance)
        .Doc("how far \"Dash\" throws it forward, in units, before Drag wears it down");
    t.Field("Ground", &Character::Ground)
        .Doc("the layers that count as ground for the ground test");
    t.Field("Drag", &Character::Drag)
        .Doc("how fast the jump and dash speed wear down, per second on each axis");
}

}  // namespace game
