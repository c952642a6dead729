#pragma once
// A capsule moved by game code, not by the simulation: Move() sweeps it through the world,
// sliding along walls, climbing steps up to stepOffset and refusing slopes steeper than
// slopeLimit, and reports what it touched through onControllerHit on its own object's
// components. Standing on something that moves (a platform), it moves along at its next
// Move. It is always upright; bodies collide with it as with a kinematic wall.

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace platform {

namespace detail {
struct SweepHit;
}

enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

class CharacterController final : public Collider {
  public:
    CharacterController();

    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Full height including both caps.
    float height() const { return height_; }
    void SetHeight(float height);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset);
    // Degrees from horizontal; steeper surfaces are walls.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    // Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width);

    // Moves by motion (world units, full 3D), and returns what was touched.
    uint32_t Move(Vec3 motion);

    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    // Distance actually moved by the last Move over the delta time it ran in.
    Vec3 velocity() const { return velocity_; }

  private:
    struct PendingHit {
        ControllerHit hit;
        ObjectId collider;
    };
    struct Attempt {
        Vec3 end;
        bool grounded = false;
        float supportY = 0;  // height of the point stood on, when grounded
        Collider* support = nullptr;
    };
    Attempt Slide(Vec3 start, Vec3 motion, float step);
    void Record(const detail::SweepHit& hit, uint32_t flag, Vec3 motion);
    bool Walkable(const detail::SweepHit& hit, Vec3 capsuleCenter) const;
    void DeliverHits();

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.01f;
    bool grounded_ = false;
    uint32_t flags_ = kCollidedNone;
    Vec3 velocity_;
    // What the last move ended standing on, and where it was then: a platform that moves
    // carries the controller along.
    ObjectId ground_;
    Vec3 groundAt_;
    std::vector<PendingHit> hits_;        // reused by every Move
    std::vector<PendingHit> delivering_;  // hits being reported, so a nested Move is safe
    int deliveryDepth_ = 0;
};

}  // namespace platform
