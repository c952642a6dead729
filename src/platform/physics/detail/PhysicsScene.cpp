#include "platform/physics/detail/PhysicsScene.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMemory.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/ShapeBuilder.h"

#include <algorithm>

namespace platform::detail {

namespace {

struct SideInfo {
    uint32_t owner = 0;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool known = false;
};

SideInfo Describe(const btCollisionObject* object) {
    SideInfo info;
    if (object->getUserIndex() == kColliderObject) {
        const auto* r = static_cast<const ColliderRecord*>(object->getUserPointer());
        info = {r->owner(), r->motion(), r->trigger, true};
    } else if (object->getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        info = {b->owner(), b->kinematic ? Motion::Kinematic : Motion::Dynamic, false, true};
    }
    return info;
}

// How far beyond a vanished or moved collider's bounds sleeping bodies are woken.
constexpr float kWakeMargin = 0.05f;
constexpr float kRestBeforeSleep = 0.5f;
// Far below any level: where parked objects keep their bounds, out of every other's way. Each
// gets a point of its own on a grid: piled on one point, every object parked would meet all
// the others in the broadphase, and parking many would cost the square of their number.
constexpr float kParkedDepth = -1.0e6f;
constexpr float kParkedSpacing = 2;
constexpr uint32_t kParkedRow = 1024;

btTransform PoseOf(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

// Live records are kept in id order: found by binary search, taken out keeping that order.
template <class Record>
std::unique_ptr<Record> TakeLive(std::vector<std::unique_ptr<Record>>& records, Record* record) {
    auto it = std::lower_bound(records.begin(), records.end(), record->id,
                               [](const auto& r, uint32_t id) { return r->id < id; });
    PLATFORM_ASSERT(it != records.end() && it->get() == record, "a live record out of its list");
    std::unique_ptr<Record> taken = std::move(*it);
    records.erase(it);
    return taken;
}

// Dormant records in any order: each knows its slot, and the last one fills a taken slot.
template <class Record>
void PutDormant(std::vector<std::unique_ptr<Record>>& records, std::unique_ptr<Record> record) {
    record->dormantSlot = records.size();
    records.push_back(std::move(record));
}

template <class Record>
std::unique_ptr<Record> TakeDormant(std::vector<std::unique_ptr<Record>>& records, Record* record) {
    if (!record) return nullptr;
    const size_t slot = record->dormantSlot;
    PLATFORM_ASSERT(slot < records.size() && records[slot].get() == record,
                    "a dormant record out of its list");
    std::unique_ptr<Record> taken = std::move(records[slot]);
    if (slot + 1 < records.size()) {
        records[slot] = std::move(records.back());
        records[slot]->dormantSlot = slot;
    }
    records.pop_back();
    return taken;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;
    }
    const SideInfo a = Describe(static_cast<btCollisionObject*>(p0->m_clientObject));
    const SideInfo b = Describe(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a.known || !b.known) return true;
    if (a.owner == b.owner) return false;
    if (a.trigger || b.trigger) return a.motion != Motion::Static || b.motion != Motion::Static;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

PhysicsScene::PhysicsScene(const PhysicsSettings& settings)
    : bullet_((InstallBulletMemory(), std::make_unique<BulletWorld>())) {
    // Nothing static moves without telling the scene, which refreshes its bounds itself:
    // Bullet only needs to refresh the bounds of bodies that are awake.
    bullet_->world.setForceUpdateAllAabbs(false);
    // Bullet's rest time before sleep is one global; half a second puts a box that has
    // landed to sleep within a second.
    gDeactivationTime = kRestBeforeSleep;
    Apply(settings);
}

PhysicsScene::~PhysicsScene() {
    joints_.Clear(bullet_->world);
    for (auto& r : colliders_) {
        if (!r) continue;
        Evict(r->object.get());
        r->collider->SetRecord(nullptr);
    }
    for (auto& b : bodies_) {
        Evict(b->body.get());
        b->rigidbody->SetRecord(nullptr);
    }
    // Components of a world go before its scene; should a scene go first, nothing dangles.
    for (auto& r : dormantColliders_) {
        Evict(r->object.get());
        r->collider->kept_ = nullptr;
    }
    for (auto& b : dormantBodies_) {
        Evict(b->body.get());
        b->rigidbody->kept_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
}

btCollisionWorld& PhysicsScene::bullet() {
    return bullet_->world;
}

void PhysicsScene::Apply(const PhysicsSettings& settings) {
    settings_ = settings;
    bullet_->world.setGravity(ToBt(settings.gravity));
    bullet_->world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    for (auto& b : bodies_) b->propsDirty = true;
    RefreshFilters();
}

uint32_t PhysicsScene::MaskOf(int layer) const {
    return settings_.layerMasks[static_cast<size_t>(layer)];
}

// ---- registration ----

std::unique_ptr<ColliderRecord> PhysicsScene::NewColliderRecord(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->componentId = collider.id();
    record->transform = &collider.transform();
    record->transform->MarkMirrored();
    return record;
}

void PhysicsScene::AddCollider(Collider& collider) {
    if (collider.record()) return;
    if (collider.physicsId() == 0) collider.SetPhysicsId(nextColliderId_++);
    std::unique_ptr<ColliderRecord> record = TakeDormant(dormantColliders_, collider.kept_);
    collider.kept_ = nullptr;
    if (!record) record = NewColliderRecord(collider);
    record->id = collider.physicsId();
    record->dormant = false;
    // Settings changed while it was inactive reached no record; scale is checked on attach.
    if (record->builtShapeVersion != collider.shapeVersion()) {
        record->shapeDirty = true;
        record->meshDirty = true;
    }
    collider.SetRecord(record.get());
    const auto at = std::lower_bound(colliderIds_.begin(), colliderIds_.end(), record->id);
    const auto slot = static_cast<size_t>(at - colliderIds_.begin());
    if (at != colliderIds_.end() && *at == record->id) {
        PLATFORM_ASSERT(!colliders_[slot], "a collider added twice");
        colliders_[slot] = std::move(record);
        --colliderHoles_;
    } else {
        colliderIds_.insert(at, record->id);
        colliders_.insert(colliders_.begin() + static_cast<std::ptrdiff_t>(slot),
                          std::move(record));
    }
    structureDirty_ = true;
}

void PhysicsScene::CompactColliders() {
    if (colliderHoles_ * 2 <= colliders_.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (!colliders_[i]) continue;
        colliders_[kept] = std::move(colliders_[i]);
        colliderIds_[kept++] = colliderIds_[i];
    }
    colliders_.resize(kept);
    colliderIds_.resize(kept);
    colliderHoles_ = 0;
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    ColliderRecord* record = collider.record();
    if (!record) return;
    Detach(*record);
    collider.SetRecord(nullptr);
    record->dormant = true;
    collider.kept_ = record;
    const auto at = std::lower_bound(colliderIds_.begin(), colliderIds_.end(), record->id);
    const auto slot = static_cast<size_t>(at - colliderIds_.begin());
    PLATFORM_ASSERT(at != colliderIds_.end() && colliders_[slot].get() == record,
                    "a live record out of its list");
    PutDormant(dormantColliders_, std::move(colliders_[slot]));
    ++colliderHoles_;
}

void PhysicsScene::ForgetCollider(Collider& collider) {
    RemoveCollider(collider);
    if (std::unique_ptr<ColliderRecord> record = TakeDormant(dormantColliders_, collider.kept_)) {
        if (record->stirred) std::erase(stirred_, record.get());
        Evict(record->object.get());
    }
    collider.kept_ = nullptr;
    contacts_.Forget(collider.id());
}

void PhysicsScene::ColliderChanged(Collider& collider, bool shape) {
    ColliderRecord* record = collider.record();
    if (!record) return;
    record->attachDirty = true;
    if (shape) {
        record->shapeDirty = true;
        record->meshDirty = true;
    }
    structureDirty_ = true;
}

std::unique_ptr<BodyRecord> PhysicsScene::NewBodyRecord(Rigidbody& rigidbody) {
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &rigidbody;
    record->componentId = rigidbody.id();
    record->transform = &rigidbody.transform();
    record->transform->MarkMirrored();
    // Bodies have a handful of children: a linear pass over them beats an AABB tree, and
    // unlike the tree, refilling the compound on every rebuild allocates nothing.
    record->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr,
                                                  record->compound.get());
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserIndex(kBodyObject);
    record->body->setUserPointer(record.get());
    return record;
}

void PhysicsScene::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.record()) return;
    std::unique_ptr<BodyRecord> record = TakeDormant(dormantBodies_, rigidbody.kept_);
    rigidbody.kept_ = nullptr;
    if (!record) record = NewBodyRecord(rigidbody);
    BodyRecord& b = *record;
    b.dormant = false;
    // A fresh id even for a woken record keeps bodies_ in id order with the newcomer last.
    b.id = nextBodyId_++;
    b.kinematic = rigidbody.isKinematic();
    b.layer = rigidbody.gameObject().layer();
    b.compoundDirty = true;
    b.hasMovePosition = b.hasMoveRotation = b.hasMoveOffset = false;
    b.moveOffset = {};
    b.preStepVelocity = {};
    // A woken body starts as a new one would: at its transform's pose, at rest, no forces.
    btRigidBody& body = *b.body;
    const btTransform pose = PoseOf(*b.transform);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.stepFromPosition = FromBt(pose.getOrigin());
    b.stepFromRotation = FromBt(pose.getRotation());
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    b.version = b.transform->version();
    b.writtenBasis = btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
    rigidbody.SetRecord(&b);
    ApplyBodyProps(b);
    Place(*b.body, b.layer, &b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rigidbody.velocity_));
        b.body->setAngularVelocity(ToBt(rigidbody.angularVelocity_));
    }
    bodies_.push_back(std::move(record));
    reattachAll_ = true;
    structureDirty_ = true;
}

void PhysicsScene::RemoveBody(Rigidbody& rigidbody) {
    BodyRecord* b = rigidbody.record();
    if (!b) return;
    joints_.BodyLeaving(*b, bullet_->world);
    rigidbody.velocity_ = FromBt(b->body->getLinearVelocity());
    rigidbody.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    for (ColliderRecord* m : b->members) {
        if (m->object && m->inWorld) Park(*m->object);
        m->inWorld = false;
        m->body = nullptr;
        m->inCompound = false;
        m->attachDirty = true;
    }
    Park(*b->body);
    // The colliders attach elsewhere, or here again on return; the vectors keep their room.
    b->members.clear();
    b->children.clear();
    RemoveCompoundChildren(*b);
    // Its colliders' shapes may go while it sleeps; it comes back with no pairs anyway.
    b->body->setCollisionShape(b->compound.get());
    b->direct = false;
    rigidbody.SetRecord(nullptr);
    b->dormant = true;
    rigidbody.kept_ = b;
    PutDormant(dormantBodies_, TakeLive(bodies_, b));
    reattachAll_ = true;
    structureDirty_ = true;
}

void PhysicsScene::ForgetBody(Rigidbody& rigidbody) {
    RemoveBody(rigidbody);
    if (std::unique_ptr<BodyRecord> record = TakeDormant(dormantBodies_, rigidbody.kept_))
        Evict(record->body.get());
    rigidbody.kept_ = nullptr;
}

void PhysicsScene::RemoveJoint(Joint& joint) {
    joints_.Remove(joint, bullet_->world);
}

void PhysicsScene::BodyChanged(Rigidbody& rigidbody) {
    if (BodyRecord* b = rigidbody.record()) {
        b->propsDirty = true;
        structureDirty_ = true;
    }
}

void PhysicsScene::Prepare(Collider& collider) {
    unpreparedColliders_.push_back(collider.id());
}

void PhysicsScene::Prepare(Rigidbody& rigidbody) {
    unpreparedBodies_.push_back(rigidbody.id());
}

void PhysicsScene::PrepareInactive() {
    // Brought into play and parked again at once, the way a pool warms its items, but out of
    // every pair all along: a pool of boxes piled on one point pairs with nothing.
    const auto waiting = [](Object* object, auto* component) {
        return object && !component->record() && !component->kept_ &&
               !component->gameObject().activeInHierarchy();
    };
    preparing_ = true;
    size_t bodies = 0, colliders = 0;
    for (ObjectId id : unpreparedBodies_) {
        auto* rb = static_cast<Rigidbody*>(Object::Resolve(id));
        if (!waiting(rb, rb)) continue;
        AddBody(*rb);
        unpreparedBodies_[bodies++] = id;
    }
    unpreparedBodies_.resize(bodies);
    for (ObjectId id : unpreparedColliders_) {
        auto* c = static_cast<Collider*>(Object::Resolve(id));
        if (!waiting(c, c)) continue;
        // Under a body in play it waits for its activation: a child in and out of the body's
        // compound would disturb the body.
        const BodyRecord* body = FindBody(*c);
        if (body && body->rigidbody->gameObject().activeInHierarchy()) continue;
        AddCollider(*c);
        unpreparedColliders_[colliders++] = id;
    }
    unpreparedColliders_.resize(colliders);
    ResolveStructure();
    for (ObjectId id : unpreparedColliders_)
        RemoveCollider(*static_cast<Collider*>(Object::Resolve(id)));
    for (ObjectId id : unpreparedBodies_) RemoveBody(*static_cast<Rigidbody*>(Object::Resolve(id)));
    preparing_ = false;
    unpreparedColliders_.clear();
    unpreparedBodies_.clear();
}

// ---- structure ----

BodyRecord* PhysicsScene::FindBody(const Collider& collider) const {
    if (collider.shapeKind() == ColliderShape::Controller) return nullptr;
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->record())
            return rb->record();
    }
    return nullptr;
}

void PhysicsScene::Place(btCollisionObject& object, int layer, BodyRecord* body) {
    const int group = preparing_ ? 0 : static_cast<int>(1u << layer);
    const int mask = preparing_ ? 0 : static_cast<int>(MaskOf(layer));
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        // Back from its parking place with the proxy it kept: moving its bounds to where it
        // is finds its pairs there.
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        object.forceActivationState(body && body->canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        bullet_->world.updateSingleAabb(&object);
    } else if (body) {
        bullet_->world.addRigidBody(body->body.get(), group, mask);
    } else {
        bullet_->world.addCollisionObject(&object, group, mask);
        // With the contact margin Bullet's own pass would give it; that pass leaves colliders
        // without a body to the scene.
        bullet_->world.updateSingleAabb(&object);
    }
    if (preparing_) return;  // parked straight after
    if (!body) {
        // A collider without a body of its own sleeps, so Bullet skips its pairs with bodies
        // at rest; it is awake for its first step, to find what it was placed on or around.
        // Controllers stay awake: they move every frame and bodies meet them as they go.
        auto& r = *static_cast<ColliderRecord*>(object.getUserPointer());
        if (r.collider->shapeKind() == ColliderShape::Controller) {
            object.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            object.forceActivationState(ISLAND_SLEEPING);
            Stir(r);
        }
    }
    WakeAround(object);
}

void PhysicsScene::Stir(ColliderRecord& r) {
    if (!r.object || r.object->getActivationState() == DISABLE_DEACTIVATION) return;
    r.object->forceActivationState(ACTIVE_TAG);
    if (r.stirred) return;
    r.stirred = true;
    stirred_.push_back(&r);
}

void PhysicsScene::SettleStirred() {
    for (ColliderRecord* r : stirred_) {
        r->stirred = false;
        // Bullet looked at its pairs where it is; until it moves again they stay as they are.
        if (r->inWorld && r->object->getActivationState() == ACTIVE_TAG)
            r->object->forceActivationState(ISLAND_SLEEPING);
    }
    stirred_.clear();
}

btVector3 PhysicsScene::ParkingSpot(const btCollisionObject& object) const {
    uint32_t slot = 0;
    float depth = kParkedDepth;
    if (object.getUserIndex() == kColliderObject) {
        slot = static_cast<const ColliderRecord*>(object.getUserPointer())->id;
    } else if (object.getUserIndex() == kBodyObject) {
        slot = static_cast<const BodyRecord*>(object.getUserPointer())->id;
        depth -= 1000;  // bodies on a grid of their own, below the colliders'
    }
    const auto along = static_cast<float>(slot % kParkedRow);
    const auto across = static_cast<float>(slot / kParkedRow % kParkedRow);
    return {along * kParkedSpacing, depth, across * kParkedSpacing};
}

void PhysicsScene::Park(btCollisionObject& object) {
    // Bodies resting on it would hang in the air asleep.
    if (!preparing_) WakeAround(object);
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // Its pairs end now, as on leaving the world, and no new ones form: it filters out
    // everything and Bullet neither moves nor solves it.
    bullet_->world.getPairCache()->removeOverlappingPairsContainingProxy(proxy,
                                                                         &bullet_->dispatcher);
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    object.forceActivationState(DISABLE_SIMULATION);
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
    } else {
        // Its shape may be rebuilt or freed while it waits.
        object.setCollisionShape(&bullet_->parkedShape);
    }
    const btVector3 spot = ParkingSpot(object);
    bullet_->broadphase.setAabb(proxy, spot, spot, &bullet_->dispatcher);
}

void PhysicsScene::Evict(btCollisionObject* object) {
    if (!object || !object->getBroadphaseHandle()) return;
    if (btRigidBody* body = btRigidBody::upcast(object)) {
        bullet_->world.removeRigidBody(body);
    } else {
        bullet_->world.removeCollisionObject(object);
    }
}

namespace {

// Wakes every sleeping body whose bounds meet the ones it is called with.
struct WakeBodies final : btBroadphaseAabbCallback {
    explicit WakeBodies(const btCollisionObject* self) : self(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object != self && object->getActivationState() == ISLAND_SLEEPING)
            object->activate(false);
        return true;
    }
    const btCollisionObject* self;
};

}  // namespace

void PhysicsScene::WakeAround(const btCollisionObject& object) {
    // Only what pushes can disturb a sleeping body; a trigger passing by leaves it asleep.
    if (!object.getBroadphaseHandle() || !object.hasContactResponse()) return;
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    WakeBodies wake(&object);
    bullet_->broadphase.aabbTest(proxy.m_aabbMin - margin, proxy.m_aabbMax + margin, wake);
}

void PhysicsScene::RefreshFilter(btCollisionObject& object, int layer) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = static_cast<int>(1u << layer);
    proxy->m_collisionFilterMask = static_cast<int>(MaskOf(layer));
    // The pair filter only runs when a pair is made; this drops and re-finds the pairs.
    bullet_->world.refreshBroadphaseProxy(&object);
}

void PhysicsScene::RefreshFilters() {
    for (auto& r : colliders_)
        if (r && r->object && r->inWorld) RefreshFilter(*r->object, r->layer);
    for (auto& b : bodies_) RefreshFilter(*b->body, b->layer);
}

void PhysicsScene::RemoveCompoundChildren(BodyRecord& body) {
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    body.compoundDirty = true;
    structureDirty_ = true;
}

void PhysicsScene::Detach(ColliderRecord& r) {
    if (BodyRecord* b = r.body) {
        std::erase(b->members, &r);
        if (r.inCompound) {
            std::erase(b->children, &r);
            RemoveCompoundChildren(*b);
            // The shape may be rebuilt or freed before the body is rebuilt.
            if (b->body->getCollisionShape() == r.shape.get())
                b->body->setCollisionShape(b->compound.get());
        }
    }
    if (r.object && r.inWorld) Park(*r.object);
    r.inWorld = false;
    r.body = nullptr;
    r.inCompound = false;
    r.attachDirty = true;
}

void PhysicsScene::Attach(ColliderRecord& r) {
    PLATFORM_ASSERT(!r.dormant, "an inactive collider has no place in the world");
    Collider& c = *r.collider;
    r.attachDirty = false;
    r.trigger = c.isTrigger() && c.shapeKind() != ColliderShape::Controller;
    r.layer = c.gameObject().layer();
    if (r.shapeDirty || r.builtScale != AbsScale(r.transform->lossyScale())) BuildShape(r);
    r.version = r.transform->version();
    BodyRecord* body = FindBody(c);
    const auto byId = [](const ColliderRecord* a, const ColliderRecord* b) {
        return a->id < b->id;
    };
    if (body) {
        r.body = body;
        body->members.insert(std::upper_bound(body->members.begin(), body->members.end(), &r, byId),
                             &r);
    }
    if (!r.shape) return;  // an empty mesh has nothing to collide with
    const ColliderShape kind = c.shapeKind();
    // Meshes keep their own object: their triangle ids would clash with compound child ids.
    r.inCompound = body && !r.trigger && kind != ColliderShape::Mesh;
    if (r.inCompound) {
        body->children.insert(
            std::upper_bound(body->children.begin(), body->children.end(), &r, byId), &r);
        RemoveCompoundChildren(*body);
        return;
    }
    if (!r.object) {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setUserIndex(kColliderObject);
        r.object->setUserPointer(&r);
    }
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    int flags = 0;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= body || kind == ColliderShape::Controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                       : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    const btTransform pose = ColliderWorldPose(r);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    Place(o, r.layer, nullptr);
    r.inWorld = true;
}

void PhysicsScene::RebuildCompound(BodyRecord& b) {
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (ColliderRecord* child : b.children) {
        compound.addChildShape(ChildLocalPose(*child), child->shape.get());
        child->version = child->transform->version();
    }
    // A lone collider at the body's own pose collides as its plain shape: pairs with a
    // compound allocate their child algorithms each time they form or part. The compound
    // still holds the child, so the body's inertia is the same either way.
    const bool wasDirect = b.direct;
    b.direct = b.children.size() == 1 && b.children[0]->transform == b.transform &&
               b.children[0]->collider->center() == Vec3::Zero();
    btRigidBody& body = *b.body;
    body.setCollisionShape(b.direct ? b.children[0]->shape.get()
                                    : static_cast<btCollisionShape*>(&compound));
    // Existing pairs hold algorithms made for the previous shape's kind.
    if ((wasDirect || b.direct) && body.getBroadphaseHandle()) {
        bullet_->world.getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                           &bullet_->dispatcher);
    }
    b.compoundDirty = false;
    b.propsDirty = true;  // inertia follows the shape
    bullet_->world.updateSingleAabb(b.body.get());
}

void PhysicsScene::ApplyBodyProps(BodyRecord& b) {
    PLATFORM_ASSERT(!b.dormant, "an inactive body has no place in the world");
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const bool switching = b.kinematic != rb.isKinematic() && body.getBroadphaseHandle();
    // A body that changes between kinematic and dynamic must re-enter the world, or Bullet
    // keeps it off its list of moving bodies.
    if (switching) bullet_->world.removeRigidBody(&body);
    b.kinematic = rb.isKinematic();
    b.propsDirty = false;
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(rb.mass(), inertia);
        } else {
            inertia.setValue(rb.mass(), rb.mass(), rb.mass());
        }
        body.setMassProps(rb.mass(), inertia);
    }
    body.updateInertiaTensor();
    const uint32_t c = rb.constraints();
    body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                   c & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                    c & kFreezeRotationZ ? 0 : 1));
    if (rb.useGravity() && !b.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(settings_.gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Kinematic bodies sleep too once they stand still: every move wakes them, and a moving
    // one wakes the bodies it touches.
    b.canSleep = rb.sleepThreshold() > 0;
    if (b.canSleep) {
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.setSleepingThresholds(rb.sleepThreshold(), rb.sleepThreshold());
    } else {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    if (switching) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        Place(body, b.layer, &b);
        // Attached triggers and meshes are filtered by the body's kind as well.
        for (ColliderRecord* m : b.members)
            if (m->object && m->inWorld) RefreshFilter(*m->object, m->layer);
    }
    body.activate(true);
}

void PhysicsScene::ResolveStructure() {
    // Shapes sized from transforms; a scale change found by SyncPoses comes back here.
    for (int pass = 0; pass < 2 && structureDirty_; ++pass) {
        structureDirty_ = false;
        if (reattachAll_) {
            reattachAll_ = false;
            for (auto& r : colliders_)
                if (r && FindBody(*r->collider) != r->body) r->attachDirty = true;
        }
        for (auto& r : colliders_) {
            if (!r || (!r->attachDirty && !r->shapeDirty)) continue;
            Detach(*r);
            Attach(*r);
        }
        for (auto& b : bodies_) {
            if (b->compoundDirty) RebuildCompound(*b);
            if (b->propsDirty) ApplyBodyProps(*b);
        }
        structureDirty_ = false;
    }
}

// ---- poses ----

btTransform PhysicsScene::ColliderWorldPose(const ColliderRecord& r) const {
    const Transform& t = *r.transform;
    const Vec3 center = Vec3::Scale(r.collider->center(), t.lossyScale());
    if (r.collider->shapeKind() == ColliderShape::Controller) {
        return ToBt(t.position() + center, Quat::Identity());
    }
    return ToBt(t.position() + t.rotation() * center, t.rotation());
}

btTransform PhysicsScene::ChildLocalPose(const ColliderRecord& r) const {
    const btTransform bodyPose = PoseOf(*r.body->transform);
    return bodyPose.inverse() * ColliderWorldPose(r);
}

void PhysicsScene::SyncColliderPose(ColliderRecord& r) {
    r.version = r.transform->version();
    if (AbsScale(r.transform->lossyScale()) != r.builtScale) {
        r.shapeDirty = true;
        structureDirty_ = true;
        return;
    }
    if (r.inCompound) {
        BodyRecord& b = *r.body;
        const auto index = std::find(b.children.begin(), b.children.end(), &r) - b.children.begin();
        if (index < b.compound->getNumChildShapes()) {
            b.compound->updateChildTransform(static_cast<int>(index), ChildLocalPose(r), true);
            bullet_->world.updateSingleAabb(b.body.get());
        }
        return;
    }
    if (!r.object || !r.inWorld) return;
    const btTransform pose = ColliderWorldPose(r);
    const bool moves = r.object->getWorldTransform().getOrigin() != pose.getOrigin() ||
                       r.object->getWorldTransform().getBasis() != pose.getBasis();
    if (!moves) return;
    WakeAround(*r.object);  // from where it was
    r.object->setWorldTransform(pose);
    r.object->setInterpolationWorldTransform(pose);
    bullet_->world.updateSingleAabb(r.object.get());
    WakeAround(*r.object);  // to where it is
    Stir(r);
}

void PhysicsScene::Teleport(BodyRecord& b) {
    b.version = b.transform->version();
    b.writtenBasis = btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const btTransform pose = PoseOf(*b.transform);
    b.body->setCenterOfMassTransform(pose);
    b.stepFromPosition = FromBt(pose.getOrigin());
    b.stepFromRotation = FromBt(pose.getRotation());
    // A kinematic body that was placed, not moved, must not gain a velocity from it.
    if (b.kinematic) b.body->setInterpolationWorldTransform(pose);
    bullet_->world.updateSingleAabb(b.body.get());
    b.body->activate(true);
    b.restTime = 0;
}

void PhysicsScene::SyncPoses() {
    for (auto& r : colliders_) {
        if (!r) continue;
        const int layer = r->transform->gameObject().layer();
        if (layer != r->layer && !r->inCompound) {
            r->layer = layer;
            if (r->object && r->inWorld) RefreshFilter(*r->object, layer);
        }
        if (r->transform->version() != r->version) SyncColliderPose(*r);
    }
    for (auto& b : bodies_) {
        const int layer = b->transform->gameObject().layer();
        if (layer != b->layer) {
            b->layer = layer;
            RefreshFilter(*b->body, layer);
        }
        if (b->transform->version() != b->version) Teleport(*b);
    }
}

void PhysicsScene::Sync() {
    CompactColliders();
    if (structureDirty_) ResolveStructure();
    // After what is in play, so that only the newcomers' records go to parking.
    if (!unpreparedBodies_.empty() || !unpreparedColliders_.empty()) PrepareInactive();
    // Several queries between two steps walk the records once.
    if (Transform::changeCount() != syncedChanges_) SyncPoses();
    if (structureDirty_) ResolveStructure();
    syncedChanges_ = Transform::changeCount();
}

// ---- stepping ----

void PhysicsScene::Step(float dt) {
    Sync();
    joints_.Resolve(bullet_->world);
    for (auto& b : bodies_) {
        btRigidBody& body = *b->body;
        const Rigidbody& rb = *b->rigidbody;
        if (rb.interpolate()) {
            b->stepFromPosition = FromBt(body.getWorldTransform().getOrigin());
            b->stepFromRotation = FromBt(body.getWorldTransform().getRotation());
        }
        if (b->hasMovePosition || b->hasMoveRotation || b->hasMoveOffset) {
            btTransform target = body.getWorldTransform();
            if (b->hasMovePosition) target.setOrigin(ToBt(b->movePosition));
            if (b->hasMoveOffset) target.setOrigin(target.getOrigin() + ToBt(b->moveOffset));
            if (b->hasMoveRotation) target.setRotation(ToBt(b->moveRotation));
            if (b->kinematic) {
                b->preStepVelocity = dt > 0 ? (FromBt(target.getOrigin()) -
                                               FromBt(body.getWorldTransform().getOrigin())) /
                                                  dt
                                            : Vec3{};
            }
            body.setCenterOfMassTransform(target);
            body.activate(true);
            b->restTime = 0;
        } else if (b->kinematic) {
            b->preStepVelocity = {};
            // Bullet leaves kinematic bodies awake; one that stood still long enough sleeps,
            // so its pairs with bodies at rest are skipped until it moves again.
            b->restTime += dt;
            if (b->canSleep && b->restTime >= kRestBeforeSleep && body.isActive())
                body.forceActivationState(ISLAND_SLEEPING);
        }
        if (!body.isActive()) {
            // Asleep: no motion and no drag. Its bounds stay as they are, and the broadphase
            // moves them to its tree of fixed ones until the body moves again.
            b->preStepVelocity = {};
        } else if (!b->kinematic) {
            // Drag as the game's trajectory maths models it; Bullet's own damping differs.
            body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1 - dt * rb.drag()));
            body.setAngularVelocity(body.getAngularVelocity() *
                                    std::max(0.0f, 1 - dt * rb.angularDrag()));
            b->preStepVelocity = FromBt(body.getLinearVelocity());
        }
    }
    // Scratch room for every body and collider the scene holds, live or dormant, taken when
    // they come rather than when a heap of them first lands in one step.
    const size_t bodies = bodies_.size() + dormantBodies_.size();
    bullet_->solver.Reserve(static_cast<int>(bodies), bullet_->world.getSolverInfo().m_solverMode);
    const size_t pairs =
        4 * (bodies + colliders_.size() - colliderHoles_ + dormantColliders_.size());
    contacts_.Reserve(pairs);
    bullet_->pairs.Reserve(static_cast<int>(pairs));
    bullet_->dispatcher.Reserve(static_cast<int>(pairs));
    bullet_->world.ReserveBatches(
        static_cast<int>(bodies + colliders_.size() + dormantColliders_.size()),
        static_cast<int>(pairs));
    bullet_->world.stepSimulation(dt, 0);
    SettleStirred();
    const bool synced = syncedChanges_ == Transform::changeCount();
    WriteBack();
    // The poses just written back are no change for the next sync to look for.
    if (synced) syncedChanges_ = Transform::changeCount();
    contacts_.Collect(*this, settings_.contactOffset);
    contacts_.Deliver();
}

void PhysicsScene::WriteBack() {
    for (auto& b : bodies_) {
        const bool moved = b->hasMovePosition || b->hasMoveRotation || b->hasMoveOffset;
        b->hasMovePosition = b->hasMoveRotation = b->hasMoveOffset = false;
        b->moveOffset = {};
        if ((b->kinematic || !b->body->isActive()) && !moved) continue;
        const btTransform& pose = b->body->getWorldTransform();
        // A body that did not turn keeps the rotation already written for the same basis.
        if (pose.getBasis() == b->writtenBasis) {
            b->transform->SetPosition(FromBt(pose.getOrigin()));
        } else {
            b->transform->SetPositionAndRotation(FromBt(pose.getOrigin()),
                                                 FromBt(pose.getRotation()));
            b->writtenBasis = pose.getBasis();
        }
        b->version = b->transform->version();
        // Children moved with the body; that is not a change game code made.
        for (ColliderRecord* child : b->children) child->version = child->transform->version();
        // Colliders with objects of their own (triggers, meshes) follow it now.
        if (b->members.size() != b->children.size()) {
            for (ColliderRecord* m : b->members)
                if (!m->inCompound && m->transform->version() != m->version) SyncColliderPose(*m);
        }
    }
}

void PhysicsScene::ShowInterpolated(float alpha) {
    for (auto& b : bodies_) {
        if (!b->rigidbody->interpolate()) continue;
        // Moved by game code since: the next step takes it there, as for any body.
        if (b->transform->version() != b->version) continue;
        const btTransform& to = b->body->getWorldTransform();
        const Vec3 position = Vec3::Lerp(b->stepFromPosition, FromBt(to.getOrigin()), alpha);
        const Quat rotation = Quat::Slerp(b->stepFromRotation, FromBt(to.getRotation()), alpha);
        if (position == b->transform->position() && rotation == b->transform->rotation()) continue;
        b->transform->SetPositionAndRotation(position, rotation);
        b->version = b->transform->version();
        b->writtenBasis = btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (ColliderRecord* child : b->children) child->version = child->transform->version();
    }
}

// ---- a body's motion ----

Vec3 PhysicsScene::VelocityOf(const BodyRecord& b) {
    return FromBt(b.body->getLinearVelocity());
}

void PhysicsScene::SetVelocity(BodyRecord& b, Vec3 velocity) {
    b.body->setLinearVelocity(ToBt(velocity));
    b.body->activate(true);
}

Vec3 PhysicsScene::AngularVelocityOf(const BodyRecord& b) {
    return FromBt(b.body->getAngularVelocity());
}

void PhysicsScene::SetAngularVelocity(BodyRecord& b, Vec3 velocity) {
    b.body->setAngularVelocity(ToBt(velocity));
    b.body->activate(true);
}

Vec3 PhysicsScene::PositionOf(const BodyRecord& b) {
    return FromBt(b.body->getWorldTransform().getOrigin());
}

Quat PhysicsScene::RotationOf(const BodyRecord& b) {
    return FromBt(b.body->getWorldTransform().getRotation());
}

bool PhysicsScene::IsSleeping(const BodyRecord& b) {
    return b.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsScene::WakeUp(BodyRecord& b) {
    b.body->activate(true);
}

void PhysicsScene::Sleep(BodyRecord& b) {
    if (!b.canSleep) return;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setActivationState(ISLAND_SLEEPING);
}

// ---- lookups ----

ColliderRecord* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kColliderObject) {
        return static_cast<ColliderRecord*>(object->getUserPointer());
    }
    if (object->getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size()) {
            return b->children[static_cast<size_t>(childIndex)];
        }
        return b->children.size() == 1 ? b->children[0] : nullptr;
    }
    return nullptr;
}

Vec3 PhysicsScene::VelocityOf(const ColliderRecord& r) const {
    if (r.body) return r.body->preStepVelocity;
    if (r.collider->shapeKind() == ColliderShape::Controller) {
        return static_cast<const CharacterController*>(r.collider)->velocity();
    }
    return {};
}

void PhysicsScene::ControllerMoved(CharacterController& cc) {
    ColliderRecord* r = cc.record();
    if (!r) return;
    if (structureDirty_) ResolveStructure();
    SyncColliderPose(*r);
}

}  // namespace platform::detail
