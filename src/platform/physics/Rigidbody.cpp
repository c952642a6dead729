/*
 * Gives game code one view of a body whether or not it is in a physics scene. The scene sets
 * record_ when the body has a place in the simulation; from then on, velocity, pose and sleep
 * calls go to that record, and moves are left in it as requests. Without a record, velocities stay
 * in the component's own fields and moves act on the transform at once. Setters that need the
 * scene to react call Changed().
 */
#include "platform/physics/Rigidbody.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"
#include "platform/services/Log.h"

namespace platform {

using detail::PhysicsScene;

void Rigidbody::onAttached() {
    // A pooled object waits inactive: its records are made and parked before it is needed.
    if (!gameObject().activeInHierarchy())
        if (auto* physics = gameObject().world().FindSystem<PhysicsWorld>())
            physics->scene().Prepare(*this);
}

void Rigidbody::onActivate() {
    PhysicsWorld::Of(gameObject().world()).scene().AddBody(*this);
}

// Takes the body out of the scene but does not forget it; onDestroy() does that. Both skip the
// call if the world has no physics.
void Rigidbody::onDeactivate() {
    if (auto* physics = gameObject().world().FindSystem<PhysicsWorld>())
        physics->scene().RemoveBody(*this);
}

void Rigidbody::onDestroy() {
    if (auto* physics = gameObject().world().FindSystem<PhysicsWorld>())
        physics->scene().ForgetBody(*this);
}

// The system is used without a null check because a body with a record must belong to a physics
// world. Without a record there is nobody to tell, and the new value simply stays in its field.
void Rigidbody::Changed() {
    if (record_) gameObject().world().FindSystem<PhysicsWorld>()->scene().BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the old mass stays.
    if (!(mass > 0)) {
        Log::Misuse("Rigidbody", "mass " + std::to_string(mass) + " of " + gameObject().Path() +
                                     " must be above 0; ignored");
        return;
    }
    mass_ = mass;
    Changed();
}

// Negative drag becomes 0 without a warning. Only the field is written; the scene is not notified.
void Rigidbody::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again returns early, so the scene is not told of a change that did
    // not happen.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Bits outside the six axis flags are dropped.
    constraints_ = constraints & (kFreezePosition | kFreezeRotation);
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Touches the three rotation bits and keeps the position ones: with only kFreezePositionX set
    // (1), freezing gives 1 | 56 = 57, and releasing gives 1 again.
    SetConstraints(freeze ? constraints_ | kFreezeRotation : constraints_ & ~kFreezeRotation);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    // Zero is allowed here, unlike for mass, as it keeps the body awake; NaN and negative values
    // are refused.
    if (!(threshold >= 0)) {
        Log::Misuse("Rigidbody", "sleepThreshold " + std::to_string(threshold) + " of " +
                                     gameObject().Path() + " must not be negative; ignored");
        return;
    }
    sleepThreshold_ = threshold;
    Changed();
}

// A body without a record counts as awake, and WakeUp() and Sleep() do nothing for it.
bool Rigidbody::IsSleeping() const {
    return record_ && PhysicsScene::IsSleeping(*record_);
}

void Rigidbody::WakeUp() {
    if (record_) PhysicsScene::WakeUp(*record_);
}

void Rigidbody::Sleep() {
    if (record_) PhysicsScene::Sleep(*record_);
}

Vec3 Rigidbody::velocity() const {
    return record_ ? PhysicsScene::VelocityOf(*record_) : velocity_;
}

// The field is written even when a record exists; velocity() reads the record as long as there is
// one.
void Rigidbody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (record_) PhysicsScene::SetVelocity(*record_, velocity);
}

Vec3 Rigidbody::angularVelocity() const {
    return record_ ? PhysicsScene::AngularVelocityOf(*record_) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (record_) PhysicsScene::SetAngularVelocity(*record_, velocity);
}

void Rigidbody::AddVelocityChange(Vec3 dv) {
    // Starts from the current velocity, so calls add up: falling at (0, -2, 0), a dv of (0, 5, 0)
    // gives (0, 3, 0).
    SetVelocity(velocity() + dv);
}

Vec3 Rigidbody::position() const {
    return record_ ? PhysicsScene::PositionOf(*record_) : transform().position();
}

Quat Rigidbody::rotation() const {
    return record_ ? PhysicsScene::RotationOf(*record_) : transform().rotation();
}

void Rigidbody::MovePosition(Vec3 position) {
    if (!record_) {
        transform().SetPosition(position);
        return;
    }
    // Only a request: position() does not change through this line, and a second call overwrites
    // the first.
    record_->movePosition = position;
    record_->hasMovePosition = true;
}

void Rigidbody::MoveBy(Vec3 offset) {
    if (!record_) {
        transform().SetPosition(transform().position() + offset);
        return;
    }
    // Kept apart from movePosition so neither call erases the other. Offsets of (0, 0, 1) and (0,
    // 0.5, 0) sum to (0, 0.5, 1).
    record_->moveOffset += offset;
    record_->hasMoveOffset = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!record_) {
        transform().SetRotation(rotation);
        return;
    }
    // Normalized so that the request holds a unit rotation even if the caller's product of
    // rotations has drifted.
    record_->moveRotation = rotation.Normalized();
    record_->hasMoveRotation = true;
}

SKIPPERHOP_COMPONENT(Rigidbody, "Rigidbody") {
    t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Doc("how heavy the body is; a heavier one is moved less by the same hit")
        .Above(0);
    t.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Doc("share of its speed lost per second")
        .AtLeast(0);
    t.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Doc("share of its spin lost per second")
        .AtLeast(0);
    t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Doc("whether the world's gravity pulls it");
    t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic)
        .Doc("moved only by code and animation, never by forces; it still pushes others");
    t.Property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation)
        .Doc("never turned by collisions");
    t.Property("sleepThreshold", &Rigidbody::sleepThreshold, &Rigidbody::SetSleepThreshold)
        .Doc("below this speed it rests and costs nothing; 0 never rests");
    t.Property("interpolate", &Rigidbody::interpolate, &Rigidbody::SetInterpolate)
        .Doc("drawn between physics steps, for smooth motion at any frame rate");
}

}  // namespace platform
