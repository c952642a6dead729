#pragma once
// Capsule collider: height is the full length including both caps, along one local axis.

#include "platform/physics/Collider.h"

namespace platform {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleAxis direction() const { return direction_; }
    void SetDirection(CapsuleAxis axis);

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis direction_ = CapsuleAxis::Y;
};

}  // namespace platform
