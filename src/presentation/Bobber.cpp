#include "presentation/Bobber.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace game {

using namespace platform;

void Bobber::onActivate() {
    rest = transform().localPosition();
    elapsed = 0;
}

void Bobber::onDeactivate() {
    // Put back where it stood, so a re-shown object starts its bob from home.
    transform().SetLocalPosition(rest);
}

void Bobber::onFrame() {
    // Kept within one period, so a long run loses no precision.
    elapsed = Mathf::Repeat(elapsed + Time::deltaTime(), period);
    const float rise = height * Mathf::Sin(2 * Mathf::kPi * elapsed / period);
    transform().SetLocalPosition({rest.x, rest.y + rise, rest.z});
}

SKIPPERHOP_COMPONENT(Bobber, "Bobber") {
    t.Field("height", &Bobber::height)
        .Doc("how far it rises above and sinks below where it stood")
        .Above(0);
    t.Field("period", &Bobber::period).Doc("seconds of one rise and fall").Above(0);
}

}  // namespace game
