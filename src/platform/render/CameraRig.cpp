/*
 * Eases the object's transform toward the target's position plus the offset. The late-frame
 * callback and ManualUpdate both go through Follow, which takes one step of the current frame's
 * length per call.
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
    // Counted before the target check, so calls that move nothing for want of a target count too.
    ++updateCount_;
    const Transform* followed = target.get();
    if (!followed) return;
    const Vec3 goal = followed->position() + offset;
    // With smoothing 8 and a frame of 0.02 s, t is 0.16; the clamp keeps a long frame from
    // overshooting the goal.
    const float t = smoothing > 0 ? Mathf::Clamp01(smoothing * Time::deltaTime()) : 1.0f;
    transform().SetPosition(Vec3::Lerp(transform().position(), goal, t));
}

SKIPPERHOP_COMPONENT(CameraRig, "CameraRig") {
    t.Field("target", &CameraRig::target).Doc("what the rig follows");
    t.Field("offset", &CameraRig::offset)
        .Doc("where the rig keeps from its target, in world units");
    t.Field("smoothing", &CameraRig::smoothing)
        .Doc("how fast it eases toward its place, per second; 0 keeps up at once");
    t.Field("manualUpdate", &CameraRig::manualUpdate)
        .Doc("moved only when its owner asks (the flying character), not every frame");
    t.Callable("ManualUpdate", &CameraRig::ManualUpdate);
}

}  // namespace platform
