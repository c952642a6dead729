/*
 * Enters a joint into its world's physics scene while it is active and describes its settings to
 * content. The scene pairs up the bodies and keeps the record that engaged() reads. The settings
 * are plain public fields, so writing one here notifies nobody, unlike the setters of colliders
 * and bodies.
 */
#include "platform/physics/Joint.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Joints.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace platform {

void Joint::onActivate() {
    PhysicsWorld::Of(gameObject().world()).scene().AddJoint(*this);
}

void Joint::onDeactivate() {
    if (auto* physics = gameObject().world().FindSystem<PhysicsWorld>())
        physics->scene().RemoveJoint(*this);
}

// Destruction repeats the removal done on deactivation; joints have no separate forget step as
// colliders and bodies do.
void Joint::onDestroy() {
    onDeactivate();
}

// A record alone is not enough: a joint can be registered while its constraint is still null, and
// then nothing is held.
bool Joint::engaged() const {
    return record_ && record_->constraint;
}

SKIPPERHOP_COMPONENT(Joint, "Joint") {
    // A joint holds two bodies together: without another one it would silently do nothing.
    t.Field("connectedBody", &Joint::connectedBody)
        .Doc("the other body this one is held to; it must be set and not its own")
        .RequiredOther();
    // The names follow the order of the enum's values, ConeTwist 0 and Hinge 1; keep both in step.
    t.Field("kind", &Joint::kind, {"ConeTwist", "Hinge"})
        .Doc("a cone twist (shoulder, hip) or a hinge (knee, elbow)");
    t.Field("anchor", &Joint::anchor)
        .Doc("where the bodies are joined, in this object's own space, in units");
    t.Field("axis", &Joint::axis)
        .Doc("the joint's axis in this object's own space: the cone's middle or the hinge's pin");
    t.Field("swingLimit", &Joint::swingLimit)
        .Doc("how far a cone twist swings away from the axis, in degrees")
        .InRange(0, 180);
    t.Field("twistLimit", &Joint::twistLimit)
        .Doc("how far a cone twist turns about the axis, in degrees")
        .InRange(0, 180);
    t.Field("lowLimit", &Joint::lowLimit).Doc("the hinge's lowest angle, in degrees");
    t.Field("highLimit", &Joint::highLimit).Doc("the hinge's highest angle, in degrees");
}

}  // namespace platform
