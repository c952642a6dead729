#pragma once
// Bullet shapes from collider settings and the transform's lossy scale (private to the
// physics layer).

#include "platform/math/Vec3.h"

namespace platform {
class CharacterController;
}

namespace platform::detail {

struct ColliderRecord;

// Shapes thinner than this break Bullet's margins; designers' zero sizes become this.
inline constexpr float kMinExtent = 1e-4f;

struct CapsuleSize {
    float radius;
    float cylinder;  // length of the straight part between the two caps
};

// A capsule of radius and full height, scaled by across (perpendicular to its axis) and
// along (its axis). The caps take their share of the height first.
CapsuleSize ScaledCapsule(float radius, float height, float across, float along);
// The upright capsule of a character controller at its transform's scale.
CapsuleSize ControllerCapsule(const CharacterController& controller);

Vec3 AbsScale(Vec3 scale);

// Builds the record's shape (and mesh) at its transform's current scale.
void BuildShape(ColliderRecord& record);

}  // namespace platform::detail
