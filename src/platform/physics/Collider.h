#pragma once
// Base of every collider component. A collider on an object (or under an object) with a
// Rigidbody moves with that body; without one it is static. Shapes follow the object's
// transform, lossy scale included.

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
class PhysicsScene;
}  // namespace detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Controller };

class Collider : public Component {
  public:
    void onAttached() override;
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    ColliderShape shapeKind() const { return shape_; }
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);

    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    // Registered with a physics scene (active, in a world with physics).
    bool inScene() const { return record_ != nullptr; }

    // Identity inside the physics world: kept across disable and enable so a collider that
    // comes back between two steps keeps its contacts.
    uint32_t physicsId() const { return physicsId_; }
    // Counts size, centre and mesh changes, also those made while the collider is inactive,
    // so the shape it kept can be checked on its return.
    uint32_t shapeVersion() const { return shapeVersion_; }

  protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // Size, centre or mesh changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();

  private:
    friend class detail::PhysicsScene;
    detail::ColliderRecord* record() const { return record_; }
    void SetRecord(detail::ColliderRecord* record) { record_ = record; }
    void SetPhysicsId(uint32_t id) { physicsId_ = id; }

    ColliderShape shape_;
    bool isTrigger_ = false;
    Vec3 center_;
    detail::ColliderRecord* record_ = nullptr;
    detail::ColliderRecord* kept_ = nullptr;  // its dormant record while inactive
    uint32_t physicsId_ = 0;
    uint32_t shapeVersion_ = 0;
};

}  // namespace platform
