/*
 * Steers a body by writing its velocity, from input each frame and from contacts as they happen. A
 * frame either flaps or cruises: a flap replaces the velocity and ends the frame, while other
 * frames add forward speed, turn the figure and update the camera rig. Contact callbacks then
 * override that velocity for machines and push-back objects. Nothing is steered while the level is
 * over or the game is paused.
 */
#include "control/PlimmyControl.h"

#include "flow/GameManager.h"
#include "flow/PauseMenu.h"
#include "flow/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRig.h"

namespace game {

using namespace platform;

namespace {
constexpr const char* kFlying = "Flying";
constexpr const char* kFlap = "Flap";
}  // namespace

// No more frames run once this is off, so the flag has to be cleared here or the figure would stay
// in its flying pose.
void PlimmyControl::onDeactivate() {
    if (Animator* a = anim.get()) a->SetBool(kFlying, false);
}

void PlimmyControl::onFirstFrame() {
    _soundManager = SoundManager::Instance;
    game = GameManager::Instance;
}

void PlimmyControl::onFrame() {
    // It flies only while a level is played: on the menu and the end pages the figure stands.
    const bool over = game && game->gameOver();
    // Set ahead of the pause check, so a paused level keeps the flying pose and only the end of
    // the level drops it.
    if (Animator* a = anim.get()) a->SetBool(kFlying, !over);
    if (over || PauseMenu::GamePaused()) return;
    Rigidbody* body = rb.get();
    // A press of a flap key (Space, Up, Enter, a gamepad's A) flaps like a tap.
    if (Input::GetMouseButtonDown(0) || Input::GetButtonDown("Flap")) {
        if (_soundManager) _soundManager->Flap();
        if (Animator* a = anim.get()) a->SetTrigger(kFlap);
        // This replaces the whole velocity: forward speed falls to 0 and is built up again over
        // the following frames.
        if (body) body->SetVelocity({0, upForce, 0});
        return;
    }
    if (body) {
        // The test comes before the addition, so the speed can end up to one step above the limit.
        // With acceleration 2 and forwaradVelocity 5, a climb from 0 passes 2 and 4 and ends at 6.
        if (body->velocity().z < forwaradVelocity) body->AddVelocityChange({0, 0, acceleration});
        // With no motion there is no way to face; the character keeps its heading.
        const Vec3 heading = body->velocity();
        if (heading.SqrMagnitude() > Mathf::kEpsilon) {
            // A 0.02 s frame turns a tenth of the way; frames of 0.2 s or longer turn all the way.
            const float t = Mathf::Clamp01(Time::deltaTime() * 5);
            transform().SetRotation(
                Quat::Lerp(transform().rotation(), Quat::LookRotation(heading), t));
        }
    }
    if (CameraRig* rig = brain.get()) rig->ManualUpdate();
}

void PlimmyControl::onContactBegin(Collision& collision) {
    Rigidbody* body = rb.get();
    if (!body) return;
    // Machines are tested first, so a layer present in both masks stops the character instead of
    // throwing it back.
    if (tindlLayer.Contains(collision.layer)) {
        body->SetVelocity(Vec3::Zero());
    } else if (pushBackLayer.Contains(collision.layer)) {
        body->SetVelocity({0, 0, -pushBackForce});
    }
}

// Cruising adds forward speed again every frame, so the hold has to be renewed for as long as the
// contact lasts. A held tap is exempt, which lets the upward speed of a flap survive.
void PlimmyControl::onContactStay(Collision& collision) {
    if (Rigidbody* body = rb.get();
        body && tindlLayer.Contains(collision.layer) && !Input::GetMouseButton(0))
        body->SetVelocity(Vec3::Zero());
}

// Leaving a machine gives full cruising speed at once, without building it up through
// acceleration.
void PlimmyControl::onContactEnd(Collision& collision) {
    if (Rigidbody* body = rb.get(); body && tindlLayer.Contains(collision.layer))
        body->SetVelocity({0, 0, forwaradVelocity});
}

SKIPPERHOP_COMPONENT(PlimmyControl, "PlimmyControl") {
    t.Field("pushBackForce", &PlimmyControl::pushBackForce)
        .Doc("backward speed given on hitting a push-back object, in units a second");
    t.Field("tindlLayer", &PlimmyControl::tindlLayer)
        .Doc("the layers of machines, which hold the character while it feeds them");
    t.Field("pushBackLayer", &PlimmyControl::pushBackLayer)
        .Doc("the layers whose objects push the character back");
    t.Field("acceleration", &PlimmyControl::acceleration)
        .Doc("forward speed added each physics step until forwaradVelocity, in units a second");
    t.Field("upForce", &PlimmyControl::upForce).Doc("upward speed a flap gives, in units a second");
    t.Field("forwaradVelocity", &PlimmyControl::forwaradVelocity)
        .Doc("the forward speed it flies at, in units a second");
    t.Field("rb", &PlimmyControl::rb).Doc("the character's body that flaps and flies");
    t.Field("brain", &PlimmyControl::brain).Doc("the camera rig moved after each physics step");
    t.Field("anim", &PlimmyControl::anim)
        .Doc(
            "the animator told Flying while it flies and Flap on each flap (the figure's pose); "
            "empty: none");
}

}  // namespace game
