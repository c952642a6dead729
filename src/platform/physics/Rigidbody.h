#pragma once
// A simulated body. Dynamic bodies move under gravity and contacts and write their pose back
// to the transform after every physics step; kinematic bodies follow their transform or
// MovePosition and push dynamic bodies. All colliders on the object (and on children without
// a body of their own) make up its shape.

#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace platform {

namespace detail {
struct BodyRecord;
class JointSet;
class PhysicsScene;
}  // namespace detail

// Axes the solver may not move or turn the body along (combine with |).
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody final : public Component {
  public:
    void onAttached() override;
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Fraction of velocity lost per second: v *= max(0, 1 - dt * drag) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void SetFreezeRotation(bool freeze);
    // Shown between its last two physics steps: the transform moves every frame, one step
    // behind the simulation, instead of jumping at each step. Game code reading the transform
    // between steps reads that shown pose; position() is the simulation's.
    bool interpolate() const { return interpolate_; }
    void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }

    // A dynamic body slower than this (m/s, and rad/s turning) for half a second falls asleep
    // and costs nothing until something touches or moves it; 0 keeps it always awake.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Adds dv to the velocity, whatever the mass.
    void AddVelocityChange(Vec3 dv);

    // The body's pose in the simulation (the transform's after each step).
    Vec3 position() const;
    Quat rotation() const;
    // Reached during the next physics step; a kinematic body gets the velocity that move
    // implies, so it pushes what it meets. The last call before a step wins.
    void MovePosition(Vec3 position);
    // Moves the body by offset during the next step, on top of the MovePosition asked for in
    // that step (whether before or after) or of its pose: how two components that each move
    // the same body (a walker and a stair lift) both take effect. Offsets add up.
    void MoveBy(Vec3 offset);
    void MoveRotation(Quat rotation);

  private:
    friend class detail::PhysicsScene;
    friend class detail::JointSet;
    detail::BodyRecord* record() const { return record_; }
    void SetRecord(detail::BodyRecord* record) { record_ = record; }
    void Changed();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float sleepThreshold_ = 0.5f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool interpolate_ = false;
    uint32_t constraints_ = kFreezeNone;
    // Held while the body is not in a physics world, and handed to it when it joins.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    detail::BodyRecord* record_ = nullptr;
    detail::BodyRecord* kept_ = nullptr;  // its dormant record while inactive
};

}  // namespace platform
