#pragma once
// Box collider: an axis-aligned box in the object's local frame.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

  private:
    Vec3 size_ = Vec3::One();
};

}  // namespace platform
