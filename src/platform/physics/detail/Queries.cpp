/*
 * Answers rays, sphere casts, sphere checks and the character controller's capsule tests against
 * the Bullet world. Each query hands Bullet a callback on the stack: needsCollision picks
 * candidates by their broadphase proxy, addSingleResult judges and keeps hits, and the method then
 * turns what was kept into scene terms. The needsCollision overrides replace Bullet's own two-way
 * group and mask test. A hit on a compound names only the body's object, so the child index
 * travels with it until ColliderOf finds the collider. Raycast, SphereCast and CheckSphere call
 * Sync first; the controller's primitives and RayOnCollider use the world as it stands.
 */
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/PhysicsScene.h"
#include "platform/physics/detail/ShapeBuilder.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Caps the ray's length so that an infinite maxDistance still gives Bullet a finite end point.
constexpr float kMaxQueryDistance = 1e5f;

// The test is one-way: the object's group bits against the caller's mask, with the object's own
// mask ignored. Objects without contact response count as triggers and pass only under
// QueryTriggers::Collide.
bool PassesQueryFilter(const btBroadphaseProxy* proxy, uint32_t layerMask, QueryTriggers triggers) {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers == QueryTriggers::Collide || object->hasContactResponse();
}

// Keeps the nearest hit together with the child index that FillHit needs to name the collider.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggers t)
        : ClosestRayResultCallback(from, to), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesQueryFilter(proxy, layerMask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Compound children report their index as the triangle index.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        // Bullet reports only hits no farther than the closest so far, so the index just stored
        // belongs to the hit the base class keeps.
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    uint32_t layerMask;
    QueryTriggers triggers;
    int childIndex = 0;
};

// For callers that only want yes or no: the first accepted hit ends the search, and it need not be
// the nearest.
struct AnyRay final : btCollisionWorld::RayResultCallback {
    AnyRay(uint32_t mask, QueryTriggers t) : layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesQueryFilter(proxy, layerMask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        // hasHit() tests this pointer, so without it the query would report a miss.
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = 0;  // stops the query
        return 0;
    }
    uint32_t layerMask;
    QueryTriggers triggers;
};

// Nearest hit of a swept convex shape, with two optional rejections. Needs from and to to differ,
// because the direction is their normalised difference.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), direction((to - from).normalized()) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Returning the unchanged fraction drops this hit and leaves the search range as it was,
        // so surfaces farther along can still be found.
        if (r.m_hitFraction <= 0 && skipStartOverlaps) return m_closestHitFraction;
        // The direction is in world space, so a normal given in the hit object's space must be
        // rotated before the two are compared.
        const btVector3 normal =
            normalInWorld
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape moves away from (or along) does not block it.
        if (skipReceding && normal.dot(direction) >= 0) return m_closestHitFraction;
        // Stored only after both rejections, so a dropped hit cannot overwrite the index of the
        // one that was kept.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    btVector3 direction;
    bool skipStartOverlaps = false;
    bool skipReceding = false;
    int childIndex = 0;
};

// The sweep behind SphereCast: anything the sphere already touches at its origin, a hit at
// fraction 0, is passed over in favour of what lies ahead.
struct QuerySweep final : ClosestSweep {
    QuerySweep(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggers t)
        : ClosestSweep(from, to), layerMask(mask), triggers(t) {
        skipStartOverlaps = true;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesQueryFilter(proxy, layerMask, triggers);
    }
    uint32_t layerMask;
    QueryTriggers triggers;
};

// What a controller's sweeps and push-out look at.
struct ControllerFilter {
    // The sweep and push-out fill this struct by position, so the order object, transform, mask
    // must stay.
    const btCollisionObject* self = nullptr;
    const Transform* ownTransform = nullptr;
    uint32_t mask = 0;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self || !object->hasContactResponse()) return false;
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        // The user index tells which record type the user pointer holds, so it must be checked
        // before either cast. Comparing transforms, not just objects, also skips other colliders
        // or a body on the controller's own transform.
        if (object->getUserIndex() == kColliderObject) {
            return static_cast<const ColliderRecord*>(object->getUserPointer())->transform !=
                   ownTransform;
        }
        if (object->getUserIndex() == kBodyObject) {
            return static_cast<const BodyRecord*>(object->getUserPointer())->transform !=
                   ownTransform;
        }
        return true;
    }
};

struct ControllerSweep final : ClosestSweep {
    ControllerSweep(const btVector3& from, const btVector3& to, const ControllerFilter& f)
        : ClosestSweep(from, to), filter(f) {
        // Lets a controller resting on a floor walk: moving along (1,0,0) over a normal of (0,1,0)
        // gives a dot product of 0, so the floor is ignored, while a wall facing (-1,0,0) gives -1
        // and blocks. Start overlaps are not skipped, so a surface that opposes the move can stop
        // it at distance 0.
        skipReceding = true;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    ControllerFilter filter;
};

// Once found is set, needsCollision refuses the remaining candidates, which spares their
// narrowphase work.
struct SphereOverlap final : btCollisionWorld::ContactResultCallback {
    SphereOverlap(uint32_t mask, QueryTriggers t) : layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !found && PassesQueryFilter(proxy, layerMask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet can also report points across a small gap, with a positive distance; only
        // touching or overlapping ones count.
        if (point.getDistance() <= 0) found = true;
        return 0;
    }
    uint32_t layerMask;
    QueryTriggers triggers;
    bool found = false;
};

// Keeps the single deepest contact; pushes from several contacts are not added together. Distances
// of -0.01 and -0.03 leave a push 0.03 long.
struct Penetration final : btCollisionWorld::ContactResultCallback {
    explicit Penetration(const ControllerFilter& f, const btCollisionObject* probe)
        : filter(f), probe(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -point.getDistance();
        // deepest starts at 0, so contacts that are apart or just touching never produce a push.
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from body1 towards body0; the push moves the probe out.
        const btVector3 n =
            w0->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        push = FromBt(n) * depth;
        return 0;
    }
    ControllerFilter filter;
    const btCollisionObject* probe;
    float deepest = 0;
    Vec3 push;
};

// Tests one object whatever its layer or trigger state. A child of -1 accepts any index, which a
// lone collider needs because a mesh shape reports triangle numbers there.
struct ColliderRay final : btCollisionWorld::ClosestRayResultCallback {
    ColliderRay(const btVector3& from, const btVector3& to, const btCollisionObject* target,
                int child)
        : ClosestRayResultCallback(from, to), target(target), child(child) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject == target;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        // Ignoring a sibling's hit without shortening the ray lets it pass through to the wanted
        // child.
        if (child >= 0 && index != child) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    const btCollisionObject* target;
    int child;
};

// ColliderOf may find no record, in which case all three fields become null although the query did
// hit something.
void FillHit(PhysicsScene& scene, const btCollisionObject* object, int child, RaycastHit& hit) {
    const ColliderRecord* r = scene.ColliderOf(object, child);
    hit.collider = r ? r->collider : nullptr;
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    // The body's transform wins over the collider's, so a hit on a child collider reports the
    // object that carries the Rigidbody.
    hit.transform = hit.rigidbody  ? &hit.rigidbody->transform()
                    : hit.collider ? &hit.collider->transform()
                                   : nullptr;
}

}  // namespace

// A null hit asks only whether anything is in the way. On false, hit is left untouched.
bool PhysicsScene::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers, RaycastHit* hit) {
    const Vec3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vec3::Zero() || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    Sync();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    if (!hit) {
        AnyRay any(layerMask, triggers);
        bullet_->world.rayTest(from, to, any);
        return any.hasHit();
    }
    ClosestRay closest(from, to, layerMask, triggers);
    bullet_->world.rayTest(from, to, closest);
    if (!closest.hasHit()) return false;
    hit->point = FromBt(closest.m_hitPointWorld);
    hit->normal = FromBt(closest.m_hitNormalWorld.normalized());
    // The fraction is of the capped length, not of maxDistance: with an infinite maxDistance,
    // length is 100000 and a fraction of 0.0002 means 20 units.
    hit->distance = closest.m_closestHitFraction * length;
    FillHit(*this, closest.m_collisionObject, closest.childIndex, *hit);
    return true;
}

bool PhysicsScene::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit) {
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero() || !(maxDistance > 0)) return false;
    // A sphere without a positive radius degenerates to a ray, which does its own capping and
    // Sync.
    if (!(radius > 0)) return Raycast(origin, dir, maxDistance, layerMask, triggers, &hit);
    const float length = std::min(maxDistance, kMaxQueryDistance);
    Sync();
    btSphereShape sphere(radius);
    const btTransform from = ToBt(origin, Quat::Identity());
    const btTransform to = ToBt(origin + dir * length, Quat::Identity());
    QuerySweep sweep(from.getOrigin(), to.getOrigin(), layerMask, triggers);
    bullet_->world.convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit()) return false;
    hit.point = FromBt(sweep.m_hitPointWorld);
    hit.normal = FromBt(sweep.m_hitNormalWorld.normalized());
    // This is how far the centre travels, not the distance to the contact point: a sphere of
    // radius 0.5 cast at a wall 10 units ahead stops at about 9.5.
    hit.distance = sweep.m_closestHitFraction * length;
    FillHit(*this, sweep.m_hitCollisionObject, sweep.childIndex, hit);
    return true;
}

bool PhysicsScene::CheckSphere(Vec3 center, float radius, uint32_t layerMask,
                               QueryTriggers triggers) {
    if (!(radius > 0)) return false;
    Sync();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only borrows it and its shape for this
    // call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quat::Identity()));
    SphereOverlap overlap(layerMask, triggers);
    bullet_->world.contactTest(&probe, overlap);
    return overlap.found;
}

// ---- the character controller's primitives ----

bool PhysicsScene::SweepController(const CharacterController& cc, Vec3 from, Vec3 delta,
                                   SweepHit& hit) {
    const ColliderRecord* r = cc.record();
    // Moves shorter than about 1e-6 count as no move, as they give no usable direction for the
    // receding test.
    if (!r || delta.SqrMagnitude() < 1e-12f) return false;
    const CapsuleSize size = ControllerCapsule(cc);
    // Bullet's capsule stands along Y, so the identity rotation keeps it upright; its height
    // argument excludes the two round caps.
    btCapsuleShape capsule(size.radius, size.cylinder);
    const btTransform a = ToBt(from, Quat::Identity());
    const btTransform b = ToBt(from + delta, Quat::Identity());
    ControllerSweep sweep(a.getOrigin(), b.getOrigin(),
                          {r->object.get(), r->transform, MaskOf(r->layer)});
    bullet_->world.convexSweepTest(&capsule, a, b, sweep);
    if (!sweep.hasHit()) return false;
    const ColliderRecord* other = ColliderOf(sweep.m_hitCollisionObject, sweep.childIndex);
    // Distance along delta: a move of 0.3 stopped at fraction 0.5 gives 0.15.
    hit.distance = sweep.m_closestHitFraction * delta.Magnitude();
    hit.point = FromBt(sweep.m_hitPointWorld);
    hit.normal = FromBt(sweep.m_hitNormalWorld.normalized());
    hit.collider = other ? other->collider : nullptr;
    return true;
}

bool PhysicsScene::RayOnCollider(const Collider& collider, Vec3 origin, Vec3 direction,
                                 float length, Vec3& normal) {
    const ColliderRecord* r = collider.record();
    if (!r) return false;
    // A collider in a compound has its shape in the body's object, so the ray must aim at that
    // one.
    const btCollisionObject* target = r->inCompound ? r->body->body.get() : r->object.get();
    if (!target) return false;
    int child = -1;
    if (r->inCompound) {
        // The position in children serves as Bullet's child index, so that list must keep the same
        // order as the compound's shapes.
        child = static_cast<int>(std::find(r->body->children.begin(), r->body->children.end(), r) -
                                 r->body->children.begin());
    }
    // The direction is not normalised here, so length is in world units only when the caller
    // passes a unit vector.
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    ColliderRay ray(from, to, target, child);
    bullet_->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    normal = FromBt(ray.m_hitNormalWorld.normalized());
    return true;
}
Vec3 PhysicsScene::ControllerPenetration(const CharacterController& cc, Vec3 from) {
    const ColliderRecord* r = cc.record();
    if (!r) return {};
    const CapsuleSize size = ControllerCapsule(cc);
    btCapsuleShape capsule(size.radius, size.cylinder);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(ToBt(from, Quat::Identity()));
    // Uses the same filter as SweepController, so the controller is pushed out only of things that
    // could also block its sweep.
    Penetration test({r->object.get(), r->transform, MaskOf(r->layer)}, &probe);
    bullet_->world.contactTest(&probe, test);
    return test.push;
}

}  // namespace platform::detail
