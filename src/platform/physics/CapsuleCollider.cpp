/*
 * Guards the capsule's dimensions and registers them as properties that use the same setters. Each
 * accepted change is stored first and then reported through ShapeChanged; a refused one leaves the
 * old value and the shape version alone.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
    // Negated so that NaN is refused too.
    if (!(radius >= 0)) {
        Log::Misuse("CapsuleCollider", "negative radius on " + gameObject().Path() + "; ignored");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0)) {
        Log::Misuse("CapsuleCollider", "negative height on " + gameObject().Path() + "; ignored");
        return;
    }
    height_ = height;
    ShapeChanged();
}

// Setting the current axis again still counts as a shape change, since the old value isn't
// compared.
void CapsuleCollider::SetDirection(CapsuleAxis axis) {
    direction_ = axis;
    ShapeChanged();
}

SKIPPERHOP_COMPONENT(CapsuleCollider, "CapsuleCollider", Collider) {
    t.Inherit<Collider>();
    t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius).Above(0);
    t.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight).AtLeast(0);
    // The names follow the order of the CapsuleAxis values, X = 0 to Z = 2; keep the two in step.
    t.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection,
               {"X", "Y", "Z"});
}

}  // namespace platform
