/*
 * Runs a scale pop as a routine, on activation or through Scale. onCreate fixes the resting scale
 * and the speed, and the routine measures its peak and floor as multiples of that resting scale.
 * Only the x axis is compared, while steps along the resting scale change the other axes in
 * proportion.
 */
#include "presentation/ScaleUpOnEnable.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

void ScaleUpOnEnable::onCreate() {
    // Zero or a negative m_speed keeps the built-in rate of 8.
    if (m_speed > 0) scaleSpeed = m_speed;
    scaleVector = dontUseStartScale ? Vec3::One() : transform().localScale();
}

void ScaleUpOnEnable::onActivate() {
    StartRoutine(ScaleUpDown());
}

void ScaleUpOnEnable::onDeactivate() {
    StopRoutine(coro);
    coro = {};
}

void ScaleUpOnEnable::Scale() {
    coro = StartRoutine(ScaleUpDown());
}

Routine ScaleUpOnEnable::ScaleUpDown() {
    Transform& t = transform();
    // Vanishing mode overrides the configured peak.
    if (disable) {
        _minScale = 0;
        _maxScale = 1.3f;
    }
    if (dontUseStartScale) t.SetLocalScale(Vec3::One() * startScale);
    co_await WaitForSeconds(delayTimer);
    while (t.localScale().x < _maxScale * scaleVector.x) {
        // The fixed step matches the wait for a physics step. At rate 8 with a 0.02 s step, a
        // scale of 1 grows by 0.16 and passes 1.7 on the fifth step, at 1.8.
        t.SetLocalScale(t.localScale() + scaleVector * (scaleSpeed * Time::fixedDeltaTime()));
        co_await waitFrame;
    }
    if (disable) co_await WaitForSeconds(0.2f);
    if (!stayThick) {
        while (t.localScale().x > _minScale * scaleVector.x) {
            t.SetLocalScale(t.localScale() - scaleVector * (scaleSpeed * Time::fixedDeltaTime()));
            co_await waitFrame;
        }
        // Cancels the step error. In vanishing mode it also restores the resting size, with no
        // wait before the object is hidden.
        t.SetLocalScale(scaleVector);
    }
    if (disable) gameObject().SetActive(false);
    // The push comes last, whether or not the shrink was skipped.
    if (Rigidbody* body = rb.get()) body->AddVelocityChange(force);
}

SKIPPERHOP_COMPONENT(ScaleUpOnEnable, "ScaleUpOnEnable") {
    t.Field("force", &ScaleUpOnEnable::force);
    t.Field("noSound", &ScaleUpOnEnable::noSound);
    t.Field("_maxScale", &ScaleUpOnEnable::_maxScale);
    t.Field("startScale", &ScaleUpOnEnable::startScale);
    t.Field("stayThick", &ScaleUpOnEnable::stayThick);
    t.Field("rb", &ScaleUpOnEnable::rb);
    t.Field("scale", &ScaleUpOnEnable::scale);
    t.Field("m_speed", &ScaleUpOnEnable::m_speed);
    t.Field("delayTimer", &ScaleUpOnEnable::delayTimer);
    t.Field("dontUseStartScale", &ScaleUpOnEnable::dontUseStartScale);
    t.Field("disable", &ScaleUpOnEnable::disable);
    t.Callable("Scale", &ScaleUpOnEnable::Scale);
}

}  // namespace game
