/*
 * Checks and stores a sphere's radius, then reports the shape change through the base class.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
    // The negated test also refuses NaN. Zero passes, and a refused value leaves both radius and
    // shape version untouched.
    if (!(radius >= 0)) {
        Log::Misuse("SphereCollider", "negative radius on " + gameObject().Path() + "; ignored");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

SKIPPERHOP_COMPONENT(SphereCollider, "SphereCollider", Collider) {
    t.Inherit<Collider>();
    t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius)
        .Doc("the sphere's radius, in units, scaled by the object's largest axis")
        .Above(0);
}

}  // namespace platform
