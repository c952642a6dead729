#include "control/RunnerMode.h"

#include "control/PlimmyControl.h"
#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRig.h"
#include "platform/services/Log.h"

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
    runner->SetEnabled(true);
    if (auto* flap = character->GetComponent<PlimmyControl>()) flap->SetEnabled(false);
    if (auto* body = character->GetComponent<Rigidbody>()) body->SetUseGravity(false);
    if (TouchMovement* touch = TouchMovement::Instance.get()) touch->inputType = inputType;
}

void RunnerMode::onDeactivate() {
    if (current_.get() == this) Release();
}

void RunnerMode::Release() {
    current_ = nullptr;
    GameObject* character = character_.get();
    if (!character) return;
    if (auto* runner = character->GetComponent<LeftRightCharacter>()) runner->SetEnabled(false);
    if (auto* flap = character->GetComponent<PlimmyControl>()) flap->SetEnabled(true);
    if (auto* body = character->GetComponent<Rigidbody>()) body->SetUseGravity(true);
    if (TouchMovement* touch = TouchMovement::Instance.get())
        touch->inputType = TouchMovement::InputType::Touch;
}

void RunnerMode::onFirstFrame() {
    game = GameManager::Instance;
}

void RunnerMode::onFrame() {
    GameObject* character = character_.get();
    if (current_.get() != this || !character) return;
    Rigidbody* body = character->GetComponent<Rigidbody>();
    const bool playing = !game || !game->gameOver();
    if (body && !body->isKinematic()) body->SetVelocity({0, 0, playing ? forwardSpeed : 0});
    if (!playing) return;
    TouchMovement* touch = TouchMovement::Instance.get();
    if (touch && touch->inputType == TouchMovement::InputType::Arrows) {
        const float side = touch->direction == TouchMovement::Direction::left    ? -1.0f
                           : touch->direction == TouchMovement::Direction::right ? 1.0f
                                                                                 : 0.0f;
        Transform& t = character->transform();
        t.SetPosition(t.position() +
                      t.right() * (side * touch->delta * keySteer * Time::deltaTime()));
    }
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
}

}  // namespace game
