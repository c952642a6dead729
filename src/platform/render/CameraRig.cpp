/*
 * Eases the rig's position toward its target plus offset, from the late frame or from
 * ManualUpdate, whichever manualUpdate selects.
 */
#include "platform/render/CameraRig.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace platform {

void CameraRig::onLateFrame() {
    if (!manualUpdate) Follow();
}

void CameraRig::ManualUpdate() {
    Follow();
}

void CameraRig::Follow() {
    // Counted before the target check, so updates without a target count too.
    ++updateCount_;
    const Transform* followed = target.get();
    if (!followed) return;
    const Vec3 goal = followed->position() + offset;
    // Smoothing 8 at 0.02 s closes 0.16 of the gap; the clamp keeps long frames from overshooting.
    const float t = smoothing > 0 ? Mathf::Clamp01(smoothing * Time::deltaTime()) : 1.0f;
    transform().SetPosition(Vec3::Lerp(transform().position(), goal, t));
}

SKIPPERHOP_COMPONENT(CameraRig, "CameraRig") {
    t.Field("target", &CameraRig::target);
    t.Field("offset", &CameraRig::offset);
    t.Field("smoothing", &CameraRig::smoothing);
    t.Field("manualUpdate", &CameraRig::manualUpdate);
    t.Callable("ManualUpdate", &CameraRig::ManualUpdate);
}

}  // namespace platform
