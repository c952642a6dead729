#pragma once
// Sphere collider; the radius scales with the largest axis of the object's lossy scale.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);

  private:
    float radius_ = 0.5f;
};

}  // namespace platform
