/*
 * Ties a collider to the physics scene of its world. Activation registers it, deactivation takes
 * it out, and destruction has the scene forget it. While record_ is set, the setters also notify
 * the scene; without it they only store the value.
 */
#include "platform/physics/Collider.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace platform {

namespace {

// Null in a world without physics. The hooks that use this check for it; the setters rely on
// record_ instead, since a collider holds a record only through a scene.
PhysicsWorld* WorldOf(const Component& c) {
    return c.gameObject().world().FindSystem<PhysicsWorld>();
}

}  // namespace

void Collider::onAttached() {
    // A pooled object waits inactive: its records are made and parked before it is needed.
    if (!gameObject().activeInHierarchy())
        if (PhysicsWorld* physics = WorldOf(*this)) physics->scene().Prepare(*this);
}

void Collider::onActivate() {
    PhysicsWorld::Of(gameObject().world()).scene().AddCollider(*this);
}

void Collider::onDeactivate() {
    if (PhysicsWorld* physics = WorldOf(*this)) physics->scene().RemoveCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* physics = WorldOf(*this)) physics->scene().ForgetCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // False because the shape itself is unchanged; ShapeChanged() passes true.
    if (record_) WorldOf(*this)->scene().ColliderChanged(*this, false);
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    if (record_) WorldOf(*this)->scene().ColliderChanged(*this, true);
}

// A registered collider answers from its record, where a null body means static. Otherwise a
// controller has none, and other shapes look up the hierarchy for the body.
Rigidbody* Collider::attachedRigidbody() const {
    if (record_) return record_->body ? record_->body->rigidbody : nullptr;
    if (shapeKind() == ColliderShape::Controller) return nullptr;
    return gameObject().GetComponentInParent<Rigidbody>();
}

// The fields every collider shape has; the shapes take them over with Inherit<Collider>().
SKIPPERHOP_COMPONENT(Collider, "Collider") {
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger)
        .Doc("report entries and exits instead of blocking what touches it");
    t.Property("center", &Collider::center, &Collider::SetCenter)
        .Doc("the shape's centre in the object's own space, in units");
}

}  // namespace platform
