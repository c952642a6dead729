#pragma once
// What the physics scene keeps per collider and per body (private to the physics layer).
// A record outlives its component's inactive spells: while the component is inactive the
// record is dormant (its Bullet objects parked: in the Bullet world with their broadphase
// proxies, but filtered out of every pair and not simulated), so pooled objects that come
// back allocate nothing. Only the component's destruction frees it.

#include "platform/core/Object.h"
#include "platform/physics/detail/Bullet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Collider;
class Rigidbody;
class Transform;
}  // namespace platform

namespace platform::detail {

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

// btCollisionObject user index: which record the user pointer names.
enum RecordKind : int { kNoRecord = 0, kColliderObject = 1, kBodyObject = 2 };

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    ObjectId componentId;
    Transform* transform = nullptr;
    uint32_t id = 0;

    BodyRecord* body = nullptr;  // the body it moves with
    bool inCompound = false;     // a child of the body's compound, not an object of its own

    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btCollisionShape> shape;
    // Own object, when not in a compound; kept while unused so re-attaching allocates nothing.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;  // in play; a parked object keeps its proxy but pairs with nothing
    bool stirred = false;  // awake for the coming step: it came into play or game code moved it
    bool dormant = false;  // the collider is inactive: detached, waiting for its return
    size_t dormantSlot = 0;

    Vec3 builtScale{-1, -1, -1};
    uint32_t builtShapeVersion = 0;  // the collider's shapeVersion() the shape was built from
    uint64_t version = UINT64_MAX;   // transform version last synced
    int layer = 0;
    bool trigger = false;
    bool attachDirty = true;  // body, trigger flag or own object must be worked out again
    bool shapeDirty = true;
    bool meshDirty = true;

    Motion motion() const;
    // Colliders with one owner never collide with each other.
    uint32_t owner() const;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    ObjectId componentId;
    Transform* transform = nullptr;
    uint32_t id = 0;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> children;  // compound child order
    std::vector<ColliderRecord*> members;   // every collider attached, in or out of the compound

    uint64_t version = UINT64_MAX;
    int layer = 0;
    bool dormant = false;  // the rigidbody is inactive: parked, compound empty
    size_t dormantSlot = 0;
    bool kinematic = false;
    bool direct = false;    // collides as its one child's shape, not as the compound
    bool canSleep = false;  // a sleep threshold above 0: Bullet puts it to sleep at rest
    bool compoundDirty = true;
    bool propsDirty = true;

    Vec3 preStepVelocity;
    float restTime = 0;  // kinematic: how long since it last moved
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    bool hasMoveOffset = false;
    Vec3 movePosition;
    Quat moveRotation;
    Vec3 moveOffset;  // summed MoveBy calls, on top of movePosition or the pose
    // The rotation last written to the transform, as Bullet's basis; a zero basis when
    // something else wrote the transform since.
    btMatrix3x3 writtenBasis{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Where an interpolated body was before its last step.
    Vec3 stepFromPosition;
    Quat stepFromRotation;

    uint32_t owner() const { return 0x80000000u | id; }
};

inline Motion ColliderRecord::motion() const {
    if (body) return body->kinematic ? Motion::Kinematic : Motion::Dynamic;
    return object && object->isKinematicObject() ? Motion::Kinematic : Motion::Static;
}

inline uint32_t ColliderRecord::owner() const {
    return body ? body->owner() : id;
}

}  // namespace platform::detail
