#pragma once
// The Bullet constraints behind Joint components (private to the physics layer). A record
// waits until both of its bodies are in the world, then holds a constraint built at their
// poses of that moment; the constraint leaves the world before either body does.

#include "platform/core/Object.h"
#include "platform/physics/detail/Bullet.h"

#include <memory>
#include <vector>

namespace platform {
class Joint;
class Rigidbody;
}  // namespace platform

namespace platform::detail {

struct BodyRecord;

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    const BodyRecord* own = nullptr;
    const BodyRecord* connected = nullptr;
};

class JointSet {
  public:
    void Add(Joint& joint);
    void Remove(Joint& joint, btDynamicsWorld& world);
    // Before a body leaves the world: every constraint on it lets go.
    void BodyLeaving(const BodyRecord& body, btDynamicsWorld& world);
    // Pairs up waiting joints whose bodies are both in the world.
    void Resolve(btDynamicsWorld& world);
    void Clear(btDynamicsWorld& world);

  private:
    void Release(JointRecord& record, btDynamicsWorld& world);
    // The body's record while it is in the world, else null.
    static const BodyRecord* LiveRecord(const Rigidbody* rigidbody);

    std::vector<std::unique_ptr<JointRecord>> records_;
    size_t waiting_ = 0;
};

}  // namespace platform::detail
