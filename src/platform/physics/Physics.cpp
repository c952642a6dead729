/*
 * Static entry points that forward to the physics scene of the current world. The queries and
 * SyncTransforms find it through CurrentScene, which logs a misuse when there is no world; a query
 * then answers false. The gravity pair looks the world up itself and stays silent without one.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

detail::PhysicsScene* CurrentScene(const char* query) {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Misuse("Physics", std::string(query) + " called with no world; nothing hit");
        return nullptr;
    }
    // Of() expects the world to have its physics system installed; only a missing world is
    // tolerated here.
    return &PhysicsWorld::Of(*world).scene();
}

}  // namespace

void Physics::SyncTransforms() {
    if (auto* scene = CurrentScene("SyncTransforms")) scene->Sync();
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit, QueryTriggers triggers) {
    auto* scene = CurrentScene("Raycast");
    // With no scene the && stops before the cast, so hit keeps whatever the caller had in it.
    return scene && scene->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::RaycastAny(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                         QueryTriggers triggers) {
    auto* scene = CurrentScene("RaycastAny");
    // The null result pointer says that only yes or no is wanted, with no hit details to fill in.
    return scene && scene->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         uint32_t layerMask, RaycastHit& hit, QueryTriggers triggers) {
    auto* scene = CurrentScene("SphereCast");
    return scene &&
           scene->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::CheckSphere(Vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
    auto* scene = CurrentScene("CheckSphere");
    return scene && scene->CheckSphere(center, radius, layerMask, triggers);
}

Vec3 Physics::gravity() {
    World* world = World::CurrentOrNull();
    // Without a world this reports the default settings' gravity, (0, -9.81, 0).
    return world ? PhysicsWorld::Of(*world).gravity() : PhysicsSettings{}.gravity;
}

void Physics::SetGravity(Vec3 gravity) {
    // Without a world the value is dropped, not remembered for the next one.
    if (World* world = World::CurrentOrNull()) PhysicsWorld::Of(*world).SetGravity(gravity);
}

}  // namespace platform
