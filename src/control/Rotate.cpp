/*
 * Turns an object a little on each physics step, either by a rotation vector scaled by speed or by
 * advancing its yaw alone. fixOneAxis and optionTwo, set from content, choose the branch that
 * onPhysicsStep takes.
 */
#include "control/Rotate.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"

#include <cmath>

namespace game {

using namespace platform;

void Rotate::onPhysicsStep() {
    const float step = Time::deltaTime();  // the fixed step, inside a physics step
    Transform& self = transform();
    if (!fixOneAxis) {
        // With directionVector (0, 1, 0), speed 90 and a step of 0.02 s this turns 1.8 degrees.
        self.Rotate(directionVector * speed * step);
        return;
    }
    // The yaw is read back from the world rotation at every step, so a turn made by something else
    // since the last step is carried on from.
    y = self.eulerAngles().y;
    if (optionTwo) {
        self.SetLocalRotation(Quat::Euler(0, y + speed * step, 0));
    } else {
        // The upright spin in world space: tilts are dropped, the yaw advances as in the
        // other mode.
        self.SetRotation(Quat::Euler(0, y + speed * step, 0));
    }
}

SKIPPERHOP_COMPONENT(Rotate, "Rotate") {
    t.Field("directionVector", &Rotate::directionVector)
        .Doc("the local axes it spins about, weighted, times speed");
    t.Field("speed", &Rotate::speed)
        .Doc("degrees a second (times directionVector unless fixOneAxis)");
    t.Field("fixOneAxis", &Rotate::fixOneAxis)
        .Doc("spin about the vertical axis only, keeping the other angles");
    t.Field("optionTwo", &Rotate::optionTwo)
        .Doc("with fixOneAxis, spin as a local rotation rather than upright in world space");
    t.Field("fixAxis", &Rotate::fixAxis).Doc("not used in play; kept so older content loads");
    t.Rule("speed", [](const Rotate& c) -> std::string {
        return std::isfinite(c.speed) ? "" : "a spin's speed must be a number";
    });
}

}  // namespace game
