#include "platform/physics/detail/BulletWorld.h"

#include <algorithm>
#include <cstring>

namespace platform::detail {

namespace {

// Islands are gathered until a batch holds more manifolds and joints than this, as in Bullet's
// own step (its default batch size).
constexpr int kBatchSize = 128;

int IslandOf(const btTypedConstraint& joint) {
    const int a = joint.getRigidBodyA().getIslandTag();
    return a >= 0 ? a : joint.getRigidBodyB().getIslandTag();
}

// Bit for bit, so a prediction is reused only where making it again would give the same bits
// (0 and -0 compare equal as floats, but not here). The types hold floats only, no padding.
template <class T>
bool Same(const T& a, const T& b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Bullet keeps the island manager's lists of awake bodies and manifolds private and doubles
// them whenever more are awake at once than ever before: with heaps of boxes drawn anew each
// level, a new high (and a list twice the size, held from then on) can come hundreds of levels
// after the first. An explicit instantiation may name a private member (access is not checked
// there), which is how the lists are reached to be sized ahead with the scene's objects.
template <class Tag, typename Tag::Member M>
struct Expose {
    friend typename Tag::Member MemberOf(Tag /*tag*/) { return M; }
};
struct IslandManifolds {
    using Member = btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*;
    friend Member MemberOf(IslandManifolds tag);
};
struct IslandBodies {
    using Member = btAlignedObjectArray<btCollisionObject*> btSimulationIslandManager::*;
    friend Member MemberOf(IslandBodies tag);
};
template struct Expose<IslandManifolds, &btSimulationIslandManager::m_islandmanifold>;
template struct Expose<IslandBodies, &btSimulationIslandManager::m_islandBodies>;

}  // namespace

void DynamicsWorld::ReserveBatches(int objects, int manifoldCount) {
    batches_.Reserve(objects, manifoldCount);
    if (predicted_.capacity() < objects) predicted_.reserve(objects);
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    auto& islandManifolds = islands.*MemberOf(IslandManifolds{});
    if (islandManifolds.capacity() < manifoldCount) islandManifolds.reserve(manifoldCount);
    auto& islandBodies = islands.*MemberOf(IslandBodies{});
    if (islandBodies.capacity() < objects) islandBodies.reserve(objects);
    // The union-find is reset to the world's objects at the start of every step, which keeps
    // the room made here and only grows it past what it has.
    if (objects > unionFindRoom_) {
        islands.getUnionFind().allocate(objects);
        unionFindRoom_ = objects;
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    if (predicted_.size() < m_nonStaticRigidBodies.size())
        predicted_.resize(m_nonStaticRigidBodies.size());
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        Prediction& p = predicted_[i];
        // Without damping (the scene applies drag itself) Bullet's damping leaves the
        // velocities as they are, so the prediction depends on the pose, velocities and step
        // alone.
        const bool undamped = body->getLinearDamping() == 0 && body->getAngularDamping() == 0;
        if (undamped && p.body == body && p.dt == dt && Same(p.from, body->getWorldTransform()) &&
            Same(p.linear, body->getLinearVelocity()) &&
            Same(p.angular, body->getAngularVelocity()) &&
            Same(p.to, body->getInterpolationWorldTransform()))
            continue;
        body->applyDamping(dt);
        body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        p.body = body;
        p.dt = dt;
        p.from = body->getWorldTransform();
        p.linear = body->getLinearVelocity();
        p.angular = body->getAngularVelocity();
        p.to = body->getInterpolationWorldTransform();
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort([](const btTypedConstraint* a, const btTypedConstraint* b) {
        return IslandOf(*a) < IslandOf(*b);
    });

    batches_.solver = m_constraintSolver;
    batches_.info = &info;
    batches_.drawer = getDebugDrawer();
    batches_.dispatcher = getDispatcher();
    batches_.constraints = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
    batches_.constraintCount = m_sortedConstraints.size();
    batches_.bodies.resize(0);
    batches_.manifolds.resize(0);
    batches_.joints.resize(0);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &batches_);
    batches_.Flush();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void DynamicsWorld::Batches::Reserve(int objects, int manifoldCount) {
    // A batch closes once past kBatchSize, so it holds at most that plus one island.
    if (bodies.capacity() < objects + kBatchSize) bodies.reserve(objects + kBatchSize);
    if (manifolds.capacity() < manifoldCount + kBatchSize)
        manifolds.reserve(manifoldCount + kBatchSize);
    if (joints.capacity() < objects + kBatchSize) joints.reserve(objects + kBatchSize);
}

void DynamicsWorld::Batches::processIsland(btCollisionObject** islandBodies, int numBodies,
                                           btPersistentManifold** islandManifolds, int numManifolds,
                                           int islandId) {
    if (islandId < 0) {  // islands not split: everything at once
        solver->solveGroup(islandBodies, numBodies, islandManifolds, numManifolds, constraints,
                           constraintCount, *info, drawer, dispatcher);
        return;
    }
    // The island's joints sit together in the sorted list.
    btTypedConstraint** first =
        std::find_if(constraints, constraints + constraintCount,
                     [&](const btTypedConstraint* j) { return IslandOf(*j) == islandId; });
    btTypedConstraint** last =
        std::find_if(first, constraints + constraintCount,
                     [&](const btTypedConstraint* j) { return IslandOf(*j) != islandId; });
    for (int i = 0; i < numBodies; ++i) bodies.push_back(islandBodies[i]);
    for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
    for (btTypedConstraint** j = first; j != last; ++j) joints.push_back(*j);
    if (joints.size() + manifolds.size() > kBatchSize) Flush();
}

void DynamicsWorld::Batches::Flush() {
    if (bodies.size() == 0 && manifolds.size() == 0 && joints.size() == 0) return;
    solver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(),
                       manifolds.size() ? &manifolds[0] : nullptr, manifolds.size(),
                       joints.size() ? &joints[0] : nullptr, joints.size(), *info, drawer,
                       dispatcher);
    bodies.resize(0);
    manifolds.resize(0);
    joints.resize(0);
}

}  // namespace platform::detail
