/*
 * Validates and stores a box's size and registers it as a property; a refused size is logged and
 * leaves the collider as it was.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace platform {

void BoxCollider::SetSize(Vec3 size) {
    // Written as a negated >= so that a NaN component is refused too; zero passes.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) {
        Log::Misuse("BoxCollider", "negative size on " + gameObject().Path() + "; ignored");
        return;
    }
    size_ = size;
    ShapeChanged();
}

SKIPPERHOP_COMPONENT(BoxCollider, "BoxCollider", Collider) {
    t.Inherit<Collider>();
    t.Property("size", &BoxCollider::size, &BoxCollider::SetSize)
        .Doc("the box's full size on each local axis, in units, before the object's scale")
        .AtLeast(Vec3::Zero());
}

}  // namespace platform
