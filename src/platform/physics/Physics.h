#pragma once
// Queries and settings of the current world's physics: ray casts, sphere casts and sphere
// overlaps against layer masks. Usable from any hook; objects moved since the last step are
// seen where they are now.

#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace platform {

class Physics {
  public:
    // Closest hit along the ray. A ray that starts inside a collider does not report it.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
        return Raycast(origin, direction, maxDistance, kAllLayers, hit);
    }
    // Whether anything lies along the ray; stops at the first hit found.
    static bool RaycastAny(Vec3 origin, Vec3 direction, float maxDistance,
                           uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Ignore);
    // Closest hit of a sphere swept along direction; hit.distance is how far the sphere
    // travelled. Colliders the sphere starts in are skipped.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit,
                           QueryTriggers triggers = QueryTriggers::Ignore);
    // Whether any collider overlaps the sphere.
    static bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);

    // Hands transform and collider changes made since the last step to the simulation now,
    // as the next step or query would (a pool warming its items, a loader before a query).
    static void SyncTransforms();

    static Vec3 gravity();
    static void SetGravity(Vec3 gravity);
};

}  // namespace platform
