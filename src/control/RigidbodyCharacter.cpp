/*
 * Input is read every frame and movement is applied every physics step, with _inputs carrying the
 * stick from one to the other. onFrame also handles facing, the animator and the jump, which needs
 * the ground test made earlier in the same frame. Walking goes through MovePosition, while the
 * jump changes the body's velocity.
 */
#include "control/RigidbodyCharacter.h"

#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace platform;

void RigidbodyCharacter::onFirstFrame() {
    _body = gameObject().GetComponent<Rigidbody>();
    // The first child marks the spot tested for ground. Without a child _isGrounded turns false on
    // the next frame and no jump is possible.
    if (transform().childCount() > 0) _groundChecker = transform().GetChild(0);
    game = GameManager::Instance;
}

// The jump speed is the square root of 2 × gravity × height, the launch speed that peaks at
// JumpHeight: height 2 under a gravity of -9.81 gives about 6.26 units a second. Gravity must
// point down for the root to exist.
void RigidbodyCharacter::onFrame() {
    const Transform* checker = _groundChecker.get();
    _isGrounded =
        checker && Physics::CheckSphere(checker->position(), GroundDistance, Ground.value);
    // Held still while no level runs: the menu and a finished level.
    if (game && game->gameOver()) {
        // onPhysicsStep does not check the game state, so a leftover stick value would keep the
        // body walking.
        _inputs = Vec3::Zero();
        if (Animator* a = anim.get()) a->SetFloat("Speed", 0);
        return;
    }
    const Joystick* stick = joystick.get();
    _inputs = stick ? Vec3{stick->Horizontal(), 0, stick->Vertical()} : Vec3::Zero();
    // A centred stick has no direction, so the last facing is kept.
    if (_inputs != Vec3::Zero()) transform().SetForward(_inputs);
    if (Animator* a = anim.get()) a->SetFloat("Speed", std::min(_inputs.Magnitude(), 1.0f));
    // The jump ignores the mass: it is a change of velocity, not a push.
    if (Rigidbody* body = _body.get(); body && Input::GetButtonDown("Jump") && _isGrounded)
        body->AddVelocityChange({0, std::sqrt(JumpHeight * -2 * Physics::gravity().y), 0});
}

void RigidbodyCharacter::onPhysicsStep() {
    // At Speed 5 a full stick moves the body 0.1 units in a 0.02 s step.
    if (Rigidbody* body = _body.get())
        body->MovePosition(body->position() + _inputs * Speed * Time::fixedDeltaTime());
}

SKIPPERHOP_COMPONENT(RigidbodyCharacter, "RigidbodyCharacter") {
    t.Field("Speed", &RigidbodyCharacter::Speed)
        .Doc("walking speed, in units a second at full stick");
    t.Field("JumpHeight", &RigidbodyCharacter::JumpHeight)
        .Doc("how high a jump goes under the world's gravity, in units");
    t.Field("GroundDistance", &RigidbodyCharacter::GroundDistance)
        .Doc("radius of the ground test sphere, in units");
    t.Field("DashDistance", &RigidbodyCharacter::DashDistance)
        .Doc("not used in play; kept so older content loads");
    t.Field("Ground", &RigidbodyCharacter::Ground)
        .Doc("the layers that count as ground for jumping");
    t.Field("joystick", &RigidbodyCharacter::joystick).Doc("the on-screen stick it walks by");
    t.Field("anim", &RigidbodyCharacter::anim)
        .Doc("the animator whose Speed this walker sets (the figure's stride); empty: none");
}

}  // namespace game
