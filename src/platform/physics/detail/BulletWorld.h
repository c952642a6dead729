#pragma once
// The Bullet objects behind one PhysicsScene, shared by the scene's own files (structure and
// step, queries).

#include "platform/physics/detail/Bullet.h"

namespace platform::detail {

// Pairs are only worth finding when they can produce an event or a response: static
// geometry never pairs with static geometry, and a body never pairs with itself.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    BulletWorld() { world.getPairCache()->setOverlapFilterCallback(&filter); }
};

}  // namespace platform::detail
