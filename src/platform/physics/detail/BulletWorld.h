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

// The solver with its scratch pools sized for every body the scene holds, live or dormant, so
// bodies coming into play mid-level do not grow them. They only ever grow.
struct Solver final : btSequentialImpulseConstraintSolver {
    void Reserve(int bodies) {
        if (m_tmpSolverBodyPool.capacity() > bodies) return;
        constexpr int kContactsPerBody = 12;
        const int room = bodies * 2 + 16;
        m_tmpSolverBodyPool.reserve(room);
        m_tmpSolverContactConstraintPool.reserve(room * kContactsPerBody);
        m_orderTmpConstraintPool.reserve(room * kContactsPerBody);
        m_tmpSolverContactFrictionConstraintPool.reserve(room * kContactsPerBody * 2);
        m_orderFrictionConstraintPool.reserve(room * kContactsPerBody * 2);
    }
};

// Bullet refreshes the bounds of every awake object each step, and colliders without a body
// are always awake (they are what wakes the bodies they touch). The scene refreshes their
// bounds itself whenever they move, so Bullet's pass only needs the bodies, kinematic ones
// included.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            const bool body = object->getInternalType() == btCollisionObject::CO_RIGID_BODY;
            if (body && object->isActive()) updateSingleAabb(object);
        }
    }
};

struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    Solver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    btEmptyShape parkedShape;  // what a parked collider's object holds meanwhile

    BulletWorld() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // The trees' traversal stacks are sized on first use; sized now, deep enough for the
        // trees of any level, no step or query grows them.
        for (btDbvt& tree : broadphase.m_sets)
            tree.m_stkStack.reserve(4 * btDbvt::DOUBLE_STACKSIZE);
    }
};

}  // namespace platform::detail
