/*
 * Checks and stores a capsule's dimensions and axis, calling ShapeChanged() after each accepted
 * value, and registers all three as properties bound to the same setters.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
    // The negated test also refuses NaN, which radius < 0 would let through.
    if (!(radius >= 0)) {
        Log::Misuse("CapsuleCollider", "negative radius on " + gameObject().Path() + "; ignored");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // Height is not compared with the radius: 0.5 with a radius of 0.5 is stored as given.
    if (!(height >= 0)) {
        Log::Misuse("CapsuleCollider", "negative height on " + gameObject().Path() + "; ignored");
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis axis) {
    direction_ = axis;
    ShapeChanged();
}

SKIPPERHOP_COMPONENT(CapsuleCollider, "CapsuleCollider", Collider) {
    t.Inherit<Collider>();
    t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Doc("the capsule's radius, in units")
        .Above(0);
    t.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Doc("the capsule's full length, both caps included, in units")
        .AtLeast(0);
    // The names follow the order of CapsuleAxis's values, X = 0 to Z = 2.
    t.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection,
               {"X", "Y", "Z"})
        .Doc("the local axis the capsule lies along");
}

}  // namespace platform
