/*
 * Ties pairs of bodies together with Bullet hinge and cone twist constraints. Add only registers a
 * joint; Resolve, run before each simulation step, builds the constraint once both bodies are in
 * the world. BodyLeaving takes it down again and returns the record to waiting, so the joint
 * re-forms when the body comes back. waiting_ equals the number of records without a constraint,
 * which lets Resolve return at once when there are none.
 */
#include "platform/physics/detail/Joints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Records.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Limits outside the range are clamped first: 200 degrees becomes pi and -10 becomes 0.
float Radians(float degrees) {
    return Mathf::Clamp(degrees, 0.0f, 180.0f) * Mathf::kDeg2Rad;
}

std::unique_ptr<btTypedConstraint> Build(const Joint& joint, btRigidBody& own,
                                         btRigidBody& connected) {
    const Transform& t = joint.transform();
    // The joint's frame in the world: at the anchor, its main axis along the joint's axis
    // (x for Bullet's cone twist, z for its hinge).
    const Vec3 axis = t.TransformDirection(joint.axis).Normalized();
    const Vec3 main = joint.kind == Joint::Kind::Hinge ? Vec3::Forward() : Vec3::Right();
    // An axis without length leaves the frame unturned.
    const Quat turn = Quat::FromToRotation(main, axis.SqrMagnitude() > 0 ? axis : main);
    const btTransform world = ToBt(t.TransformPoint(joint.anchor), turn);
    // Both local frames come from the same world frame, so they coincide at the moment of building
    // and the limits count from that pose. A body at (2, 0, 0), unturned, with the anchor at (3,
    // 0, 0) gets (1, 0, 0).
    const btTransform inOwn = own.getWorldTransform().inverse() * world;
    const btTransform inConnected = connected.getWorldTransform().inverse() * world;
    if (joint.kind == Joint::Kind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(own, connected, inOwn, inConnected);
        // Limits given the wrong way round are sorted, since Bullet treats a hinge whose low
        // exceeds its high as free: 30 and -45 become -45 to 30.
        const float low = Mathf::Clamp(std::min(joint.lowLimit, joint.highLimit), -180.0f, 180.0f);
        const float high = Mathf::Clamp(std::max(joint.lowLimit, joint.highLimit), -180.0f, 180.0f);
        hinge->setLimit(low * Mathf::kDeg2Rad, high * Mathf::kDeg2Rad);
        return hinge;
    }
    auto cone = std::make_unique<btConeTwistConstraint>(own, connected, inOwn, inConnected);
    cone->setLimit(Radians(joint.swingLimit), Radians(joint.swingLimit), Radians(joint.twistLimit));
    return cone;
}

}  // namespace

const BodyRecord* JointSet::LiveRecord(const Rigidbody* rigidbody) {
    const BodyRecord* r = rigidbody ? rigidbody->record() : nullptr;
    // A parked body keeps its broadphase proxy, which is what isInWorld looks at, so dormant is
    // checked too.
    return r && !r->dormant && r->body->isInWorld() ? r : nullptr;
}

void JointSet::Add(Joint& joint) {
    if (joint.record()) return;
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    joint.SetRecord(record.get());
    records_.push_back(std::move(record));
    ++waiting_;
}

void JointSet::Remove(Joint& joint, btDynamicsWorld& world) {
    JointRecord* record = joint.record();
    if (!record) return;
    if (record->constraint) {
        Release(*record, world);
    }
    // Release has just counted a built joint as waiting, so this is right in both cases.
    --waiting_;
    joint.SetRecord(nullptr);
    std::erase_if(records_, [record](const auto& r) { return r.get() == record; });
}

void JointSet::Release(JointRecord& record, btDynamicsWorld& world) {
    // The world holds a plain pointer, so it lets go before the constraint is freed.
    world.removeConstraint(record.constraint.get());
    record.constraint.reset();
    record.own = record.connected = nullptr;
    ++waiting_;
}

void JointSet::BodyLeaving(const BodyRecord& body, btDynamicsWorld& world) {
    for (auto& r : records_)
        if (r->constraint && (r->own == &body || r->connected == &body)) Release(*r, world);
}

void JointSet::Resolve(btDynamicsWorld& world) {
    if (waiting_ == 0) return;
    for (auto& r : records_) {
        if (r->constraint) continue;
        const Joint& joint = *r->joint;
        const BodyRecord* own = LiveRecord(joint.gameObject().GetComponent<Rigidbody>());
        const BodyRecord* connected = LiveRecord(joint.connectedBody.get());
        // The record stays waiting and is tried again on the next call.
        if (!own || !connected || own == connected) continue;
        r->constraint = Build(joint, *own->body, *connected->body);
        r->own = own;
        r->connected = connected;
        // The two bones overlap at the joint; they must not push each other apart.
        world.addConstraint(r->constraint.get(), true);
        // A sleeping body would not respond to its new constraint.
        own->body->activate(true);
        connected->body->activate(true);
        --waiting_;
    }
}

void JointSet::Clear(btDynamicsWorld& world) {
    for (auto& r : records_) {
        if (r->constraint) world.removeConstraint(r->constraint.get());
        // The joints may outlive the set and must not keep pointers to records freed below.
        r->joint->SetRecord(nullptr);
    }
    records_.clear();
    waiting_ = 0;
}

}  // namespace platform::detail
