#include "platform/physics/SphereCollider.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
    if (!(radius >= 0)) {
        Log::Misuse("SphereCollider", "negative radius on " + gameObject().Path() + "; ignored");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

SKIPPERHOP_COMPONENT(SphereCollider, "SphereCollider") {
    t.Property("isTrigger", &SphereCollider::isTrigger, &SphereCollider::SetTrigger);
    t.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace platform
