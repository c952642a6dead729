/*
 * Activation records the base height and every frame eases towards dy above it, so activating it
 * again makes it rise from wherever it then stands.
 */
#include "control/MoveUp.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace game {

using namespace platform;

void MoveUp::onActivate() {
    startPos = transform().position();
}

void MoveUp::onFrame() {
    Transform& self = transform();
    const Vec3 p = self.position();
    // A dy of zero or less never passes this test at the starting height.
    if (!(p.y < startPos.y + dy)) return;
    const Vec3 top = startPos + Vec3{0, dy, 0};
    // With dy 2 and moveSpeed 1, a first frame of 0.02 s rises 0.04.
    self.SetPosition(p + (top - p) * Mathf::Clamp01(Time::deltaTime() * moveSpeed));
}

SKIPPERHOP_COMPONENT(MoveUp, "MoveUp") {
    t.Field("dy", &MoveUp::dy).Doc("how far it rises from where it was activated, in units");
    t.Field("moveSpeed", &MoveUp::moveSpeed).Doc("share of the remaining gap closed per second");
    t.Rule("dy", [](const MoveUp& c) -> std::string {
        return std::isfinite(c.dy) ? "" : "the height to rise must be a number";
    });
}

}  // namespace game
