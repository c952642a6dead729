#pragma once
// The Bullet objects behind one PhysicsScene, shared by the scene's own files (structure and
// step, queries).

#include "platform/physics/detail/Bullet.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace platform::detail {

// Pairs are only worth finding when they can produce an event or a response: static
// geometry never pairs with static geometry, and a body never pairs with itself.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The solver with its scratch pools sized for every body the scene holds, live or dormant, so
// bodies coming into play mid-level do not grow them. They only ever grow, and each time for
// twice the bodies, so a scene that adds a few does not make them anew on every step.
//
// The contacts are sized for a dense heap rather than for what a level usually makes: over the
// catalogue the solver rarely holds more than 3 a body at once, but a spill heap now and then
// lands far denser, and a pool Bullet grows for it stays grown, so a long soak's heap would
// creep up a step at each new high. With room for 3 contacts a body (twice the bodies) a
// 36-pass soak grew at passes 12 and 16, with 12 a body at pass 18; 12 a body for twice the
// bodies keeps it flat. Each contact has one friction row, or two when the solver is asked for
// both directions.
struct Solver final : btSequentialImpulseConstraintSolver {
    void Reserve(int bodies, int solverMode) {
        if (m_tmpSolverBodyPool.capacity() > bodies) return;
        constexpr int kContactsPerBody = 12;
        const int room = bodies * 2 + 16;
        const int contacts = room * kContactsPerBody;
        const int frictions =
            (solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) != 0 ? contacts * 2 : contacts;
        m_tmpSolverBodyPool.reserve(room);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(frictions);
        m_orderFrictionConstraintPool.reserve(frictions);
    }
};

// Bullet refreshes the bounds of every awake object each step, and colliders without a body
// are always awake (they are what wakes the bodies they touch). The scene refreshes their
// bounds itself whenever they move, so Bullet's pass only needs the bodies, kinematic ones
// included.
//
// The islands go to the solver gathered into batches, as Bullet's own step does (one solver call
// per island costs a setup each), through lists that are sized ahead with the scene's objects
// rather than grown when a larger heap of bodies first comes to rest together.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            const bool body = object->getInternalType() == btCollisionObject::CO_RIGID_BODY;
            if (body && object->isActive()) updateSingleAabb(object);
        }
    }
    void solveConstraints(btContactSolverInfo& info) override;
    // Bullet predicts where every dynamic body ends the step, asleep or parked ones included,
    // though most of them rest: a body whose pose, velocities and step are what they were at
    // its last prediction already holds that prediction, so it is not made again.
    void predictUnconstraintMotion(btScalar dt) override;
    // Room for batches, islands and predictions of this many objects and manifolds; it only
    // ever grows.
    void ReserveBatches(int objects, int manifolds);

  private:
    // What a body's last prediction started from and gave.
    struct Prediction {
        const btRigidBody* body = nullptr;
        btTransform from = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        btScalar dt = 0;
        btTransform to = btTransform::getIdentity();
    };
    btAlignedObjectArray<Prediction> predicted_;  // by place in m_nonStaticRigidBodies
    int unionFindRoom_ = 0;  // objects the island manager's union-find has room for
    struct Batches final : btSimulationIslandManager::IslandCallback {
        void Reserve(int objects, int manifolds);
        void processIsland(btCollisionObject** bodies, int numBodies,
                           btPersistentManifold** manifolds, int numManifolds,
                           int islandId) override;
        void Flush();

        btConstraintSolver* solver = nullptr;
        btContactSolverInfo* info = nullptr;
        btIDebugDraw* drawer = nullptr;
        btDispatcher* dispatcher = nullptr;
        btTypedConstraint** constraints = nullptr;  // sorted by island
        int constraintCount = 0;
        btAlignedObjectArray<btCollisionObject*> bodies;
        btAlignedObjectArray<btPersistentManifold*> manifolds;
        btAlignedObjectArray<btTypedConstraint*> joints;
    };
    Batches batches_;
};

// Bullet's pair table, with room made ahead for as many pairs as the scene's objects may
// form, so that a heap of bodies meeting for the first time mid-level does not grow it.
struct PairCache final : btHashedOverlappingPairCache {
    void Reserve(int pairs) {
        btBroadphasePairArray& array = getOverlappingPairArray();
        if (array.capacity() >= pairs) return;
        int capacity = 2;
        while (capacity < pairs) capacity *= 2;  // the table is indexed by a mask
        array.reserve(capacity);
        // Rehashed as the table does when it grows by itself.
        m_hashTable.resize(capacity);
        m_next.resize(capacity);
        for (int i = 0; i < capacity; ++i) m_hashTable[i] = m_next[i] = BT_NULL_PAIR;
        for (int i = 0; i < array.size(); ++i) {
            const auto id0 = static_cast<unsigned>(array[i].m_pProxy0->getUid());
            const auto id1 = static_cast<unsigned>(array[i].m_pProxy1->getUid());
            const auto slot =
                static_cast<int>(Hash(id0, id1) & static_cast<unsigned>(capacity - 1));
            m_next[i] = m_hashTable[slot];
            m_hashTable[slot] = i;
        }
    }
    // As Bullet's own, pair by pair in the table's order, without a callback call per pair:
    // a body whose shape is rebuilt (scaled every frame, as a pulsing item is) cleans its
    // pairs each time, and the table holds every pair of the level.
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        btBroadphasePairArray& array = getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            btBroadphasePair& pair = array[i];
            if (pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy)
                cleanOverlappingPair(pair, dispatcher);
        }
    }
    // The table's own hash of a pair of proxy ids (Thomas Wang's).
    static unsigned Hash(unsigned id0, unsigned id1) {
        unsigned key = id0 | (id1 << 16);
        key += ~(key << 15);
        key ^= (key >> 10);
        key += (key << 3);
        key ^= (key >> 6);
        key += ~(key << 11);
        key ^= (key >> 16);
        return key;
    }
};

// The dispatcher, with its list of manifolds sized ahead like the pair table.
struct Dispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    void Reserve(int manifolds) {
        if (m_manifoldsPtr.capacity() < manifolds) m_manifoldsPtr.reserve(manifolds);
    }
};

struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    PairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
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
