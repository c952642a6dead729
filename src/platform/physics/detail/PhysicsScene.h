#pragma once
// The Bullet side of one PhysicsWorld: the dynamics world, the records of every collider
// and body (live, or dormant while their component is inactive), the scene-to-Bullet sync
// before each step or query and the Bullet-to-scene write-back after each step. Private to
// the physics layer.

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/Joints.h"
#include "platform/physics/detail/Records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class CharacterController;
class Collider;
class Joint;
class Rigidbody;
}  // namespace platform

namespace platform::detail {

struct SweepHit {
    float distance = 0;
    Vec3 point;
    Vec3 normal;
    Collider* collider = nullptr;
};

struct BulletWorld;

class PhysicsScene {
  public:
    explicit PhysicsScene(const PhysicsSettings& settings);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void Apply(const PhysicsSettings& settings);

    // Add wakes the component's dormant record when it has one; Remove leaves the record
    // dormant, its Bullet objects parked, for the component's return.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // The collider's memory is about to go: its record is freed, and pairs it was in end
    // now, for the survivor.
    void ForgetCollider(Collider& collider);
    void ColliderChanged(Collider& collider, bool shape);
    // A component of an inactive object: before the next step or query its records are made
    // as for a live one and parked at once, so its first activation allocates nothing.
    void Prepare(Collider& collider);
    void Prepare(Rigidbody& rigidbody);

    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    // The rigidbody's memory is about to go: its record is freed.
    void ForgetBody(Rigidbody& rigidbody);
    void BodyChanged(Rigidbody& rigidbody);

    void AddJoint(Joint& joint) { joints_.Add(joint); }
    void RemoveJoint(Joint& joint);

    // Scene to Bullet: structure, then poses of whatever game code moved.
    void Sync();
    void Step(float dt);
    // Puts interpolated bodies' transforms at alpha (0..1) of the way through their last step.
    void ShowInterpolated(float alpha);

    // Queries; layerMask tests the hit object's layer bit.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit* hit);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                    uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit);
    bool CheckSphere(Vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers);

    // The controller's sweep: an upright capsule of the controller's size from `from` by
    // delta, against what the controller's layer collides with, triggers and its own object
    // skipped, surfaces it moves away from ignored.
    bool SweepController(const CharacterController& controller, Vec3 from, Vec3 delta,
                         SweepHit& hit);
    // A short ray that only looks at one collider (reads the face under a contact point).
    bool RayOnCollider(const Collider& collider, Vec3 origin, Vec3 direction, float length,
                       Vec3& normal);
    // Puts the controller's object at its transform's pose after a move.
    void ControllerMoved(CharacterController& controller);
    // Push-out direction and depth that clears the controller of what it overlaps at from.
    Vec3 ControllerPenetration(const CharacterController& controller, Vec3 from);

    // A body's motion in the simulation, for its Rigidbody; setting a velocity wakes it.
    static Vec3 VelocityOf(const BodyRecord& body);
    static void SetVelocity(BodyRecord& body, Vec3 velocity);
    static Vec3 AngularVelocityOf(const BodyRecord& body);
    static void SetAngularVelocity(BodyRecord& body, Vec3 velocity);
    static Vec3 PositionOf(const BodyRecord& body);
    static Quat RotationOf(const BodyRecord& body);
    static bool IsSleeping(const BodyRecord& body);
    static void WakeUp(BodyRecord& body);
    // Only a body that may sleep; its island wakes it again next step unless it all rests.
    static void Sleep(BodyRecord& body);

    // For the contact tracker: the collider a manifold side names.
    ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) const;
    Vec3 VelocityOf(const ColliderRecord& record) const;
    btCollisionWorld& bullet();
    const PhysicsSettings& settings() const { return settings_; }

  private:
    std::unique_ptr<ColliderRecord> NewColliderRecord(Collider& collider);
    std::unique_ptr<BodyRecord> NewBodyRecord(Rigidbody& rigidbody);
    void ResolveStructure();
    void PrepareInactive();
    void CompactColliders();
    void Detach(ColliderRecord& record);
    void Attach(ColliderRecord& record);
    BodyRecord* FindBody(const Collider& collider) const;
    void RebuildCompound(BodyRecord& body);
    void ApplyBodyProps(BodyRecord& body);
    // Into play: into the Bullet world the first time, back from its parking place after.
    void Place(btCollisionObject& object, int layer, BodyRecord* body);
    // Out of play, its broadphase proxy kept: no pairs, no simulation, bounds far away.
    void Park(btCollisionObject& object);
    // Out of the Bullet world for good, before its record is freed.
    void Evict(btCollisionObject* object);
    void WakeAround(const btCollisionObject& object);
    // A collider without a body sleeps; this keeps it awake through the next step, so that
    // Bullet looks again at its pairs with sleeping bodies where it is now.
    void Stir(ColliderRecord& record);
    void SettleStirred();
    // Where a parked object keeps its bounds: far below the level, one point for each slot.
    btVector3 ParkingSpot(const btCollisionObject& object) const;
    void RefreshFilter(btCollisionObject& object, int layer);
    void RefreshFilters();
    void Teleport(BodyRecord& body);
    void RemoveCompoundChildren(BodyRecord& body);
    void SyncPoses();
    void SyncColliderPose(ColliderRecord& record);
    void WriteBack();
    btTransform ColliderWorldPose(const ColliderRecord& record) const;
    btTransform ChildLocalPose(const ColliderRecord& record) const;
    uint32_t MaskOf(int layer) const;

    PhysicsSettings settings_;
    std::unique_ptr<BulletWorld> bullet_;
    // Both by id, ascending, so every pass over them is in a stable order. A collider that
    // goes dormant leaves an empty slot under its id, which it takes again on its return, so
    // switching many off or on costs no shifting of the rest; slots are compacted at a sync
    // once they are half the list.
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<uint32_t> colliderIds_;
    size_t colliderHoles_ = 0;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    // Records of inactive components, in the order they went dormant.
    std::vector<std::unique_ptr<ColliderRecord>> dormantColliders_;
    std::vector<std::unique_ptr<BodyRecord>> dormantBodies_;
    uint32_t nextColliderId_ = 1;
    uint32_t nextBodyId_ = 1;
    bool structureDirty_ = false;
    uint64_t syncedChanges_ = UINT64_MAX;  // Transform::changeCount() at the last sync
    bool reattachAll_ = false;  // a body came or went: colliders may belong elsewhere now
    std::vector<ObjectId> unpreparedColliders_, unpreparedBodies_;
    bool preparing_ = false;  // records made for inactive objects go straight to parking
    // Colliders kept awake for the coming step; they go back to sleep after it.
    std::vector<ColliderRecord*> stirred_;
    ContactTracker contacts_;
    JointSet joints_;
};

}  // namespace platform::detail
