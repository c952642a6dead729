/*
 * Hands the tagged character over to a runner level and gives it back afterwards. onActivate
 * claims it through the static current_, swaps flap control for the runner's settings and
 * subscribes KnockBack; Release ends this when the level goes. In between, onPhysicsStep sets the
 * forward velocity, which KnockBack's timer and speed override for a while, and onFrame adds
 * arrow-key steering and the camera update. These callbacks do nothing unless this instance still
 * holds the claim.
 */
#include "control/RunnerMode.h"

#include "control/PlimmyControl.h"
#include "flow/GameManager.h"
#include "mechanics/ObstacleHandler.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRig.h"
#include "platform/services/Log.h"
#include "presentation/PlayOnMouseUp.h"

#include <vector>

namespace game {

using namespace platform;

void RunnerMode::onActivate() {
    GameObject* character = World::Current().FindWithTag("Player");
    auto* runner = character ? character->GetComponent<LeftRightCharacter>() : nullptr;
    if (!runner) {
        Log::Misuse("RunnerMode", gameObject().Path() +
                                      ": no active object tagged Player with a LeftRightCharacter");
        return;
    }
    // A level prepared while the previous one still waits for its destruction takes over.
    current_ = this;
    character_ = *character;
    runner->currentMovement = currentMovement;
    runner->xConstraint = xConstraint;
    // Read before the next line overwrites it, since Release writes this value back.
    characterForce_ = runner->force;
    runner->force = swipeForce;
    runner->SetEnabled(true);
    knockLeft_ = 0;
    ObstacleHandler::OnHitObstacle.Add<&RunnerMode::KnockBack>(this);
    RestPuffs(true);
    if (auto* flap = character->GetComponent<PlimmyControl>()) flap->SetEnabled(false);
    if (auto* body = character->GetComponent<Rigidbody>()) body->SetUseGravity(false);
    if (TouchMovement* touch = TouchMovement::Instance.get()) touch->inputType = inputType;
}

// A level whose claim a newer one has taken over must not release the character, or it would
// switch the new level's runner off.
void RunnerMode::onDeactivate() {
    if (current_.get() == this) Release();
}

void RunnerMode::Release() {
    current_ = nullptr;
    ObstacleHandler::OnHitObstacle.Remove<&RunnerMode::KnockBack>(this);
    GameObject* character = character_.get();
    if (!character) return;
    RestPuffs(false);
    if (auto* runner = character->GetComponent<LeftRightCharacter>()) {
        runner->SetEnabled(false);
        runner->force = characterForce_;
    }
    if (auto* flap = character->GetComponent<PlimmyControl>()) flap->SetEnabled(true);
    if (auto* body = character->GetComponent<Rigidbody>()) body->SetUseGravity(true);
    // Steering goes back to Touch, the type TouchMovement itself starts with, not to whatever was
    // set before this level.
    if (TouchMovement* touch = TouchMovement::Instance.get())
        touch->inputType = TouchMovement::InputType::Touch;
}

// The puff belongs to a flap; in a runner every swipe's release would show one.
void RunnerMode::RestPuffs(bool resting) {
    GameObject* character = character_.get();
    if (!character) return;
    std::vector<PlayOnMouseUp*> puffs;
    character->GetComponentsInChildren(puffs, true);
    for (PlayOnMouseUp* puff : puffs) puff->SetEnabled(!resting);
}

// Records the knock-back for onPhysicsStep to apply. A further hit restarts the full time instead
// of adding to it, and a character without a handler gets speed 0, so it stands still for that
// time.
void RunnerMode::KnockBack() {
    const GameObject* character = character_.get();
    if (current_.get() != this || !character) return;
    const auto* handler = character->GetComponent<ObstacleHandler>();
    knockSpeed_ = handler ? handler->hitForce.z : 0;
    knockLeft_ = knockBackTime;
}

// GameManager sets Instance in its onCreate, so the lookup waits until the first frame. With none
// found, the level counts as being played.
void RunnerMode::onFirstFrame() {
    game = GameManager::Instance;
}

// Each step, before the simulation: a knock-back set by a hit's handler after the last step
// keeps only its backward part, so the rider never drifts off its running height.
void RunnerMode::onPhysicsStep() {
    GameObject* character = character_.get();
    if (current_.get() != this || !character) return;
    Rigidbody* body = character->GetComponent<Rigidbody>();
    const bool playing = !game || !game->gameOver();
    float speed = playing ? forwardSpeed : 0;
    if (knockLeft_ > 0) {
        // The timer runs down even after the level has ended. At 0.5 s and a fixed step of 0.02 s
        // the knock-back lasts about 25 steps.
        knockLeft_ -= Time::fixedDeltaTime();
        if (playing) speed = knockSpeed_;
    }
    // The whole velocity is replaced, so sideways or vertical speed from collisions is wiped at
    // each step; the steering in onFrame moves the position instead.
    if (body && !body->isKinematic()) body->SetVelocity({0, 0, speed});
}

void RunnerMode::onFrame() {
    GameObject* character = character_.get();
    if (current_.get() != this || !character) return;
    if (game && game->gameOver()) return;
    TouchMovement* touch = TouchMovement::Instance.get();
    if (touch && touch->inputType == TouchMovement::InputType::Arrows) {
        const float side = touch->direction == TouchMovement::Direction::left    ? -1.0f
                           : touch->direction == TouchMovement::Direction::right ? 1.0f
                                                                                 : 0.0f;
        Transform& t = character->transform();
        // With delta 5 and keySteer 1 this is 5 units a second, or 0.1 units in a frame of 0.02 s,
        // along the character's own right.
        t.SetPosition(t.position() +
                      t.right() * (side * touch->delta * keySteer * Time::deltaTime()));
    }
    // The resting flap controller still holds the camera rig, so the rig is updated from here,
    // after the steering has moved the character.
    if (auto* flap = character->GetComponent<PlimmyControl>())
        if (CameraRig* rig = flap->brain.get()) rig->ManualUpdate();
}

SKIPPERHOP_COMPONENT(RunnerMode, "RunnerMode") {
    t.Field("currentMovement", &RunnerMode::currentMovement, {"SlidePipe", "TranslateSwipe"})
        .Doc("ride a pipe track, or move sideways on a lane");
    t.Field("xConstraint", &RunnerMode::xConstraint)
        .Doc("how far from the middle the lane runner may go");
    t.Field("forwardSpeed", &RunnerMode::forwardSpeed)
        .Doc("units a second the character is carried forward");
    t.Field("inputType", &RunnerMode::inputType, {"Touch", "Arrows", "Mouse"})
        .Doc("what steers: swipes, also the arrow keys, or the mouse");
    t.Field("keySteer", &RunnerMode::keySteer)
        .Doc("sideways units a second per unit of the arrow keys' steer");
    t.Field("swipeForce", &RunnerMode::swipeForce)
        .Doc("gain from swipe to steering, given to the runner at the start")
        .AtLeast(0);
    t.Field("knockBackTime", &RunnerMode::knockBackTime)
        .Doc("seconds it moves backward after hitting an obstacle")
        .AtLeast(0);
}

}  // namespace game
