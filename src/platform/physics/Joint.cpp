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

void Joint::onDestroy() {
    onDeactivate();
}

bool Joint::engaged() const {
    return record_ && record_->constraint;
}

SKIPPERHOP_COMPONENT(Joint, "Joint") {
    // A joint holds two bodies together: without another one it would silently do nothing.
    t.Field("connectedBody", &Joint::connectedBody).RequiredOther();
    t.Field("kind", &Joint::kind, {"ConeTwist", "Hinge"});
    t.Field("anchor", &Joint::anchor);
    t.Field("axis", &Joint::axis);
    t.Field("swingLimit", &Joint::swingLimit).InRange(0, 180);
    t.Field("twistLimit", &Joint::twistLimit).InRange(0, 180);
    t.Field("lowLimit", &Joint::lowLimit);
    t.Field("highLimit", &Joint::highLimit);
}

}  // namespace platform
