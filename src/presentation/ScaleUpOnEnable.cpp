/*
 * Runs a scale pop as a routine stepped with physics, started on activation or through Scale.
 * onCreate fixes the speed and resting scale first, since both loops measure against them. The
 * routine waits, grows, optionally shrinks, then hides the object or pushes a body as its fields
 * ask.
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
    if (m_speed > 0) scaleSpeed = m_speed;
    // Taken before any pop has changed the scale, so it is the true resting value.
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
    // Vanishing overrides the configured peak, and the floor of 0 lets the second loop shrink to
    // nothing.
    if (disable) {
        _minScale = 0;
        _maxScale = 1.3f;
    }
    // Set before the delay, so the object waits at startScale. Otherwise the pop begins from
    // whatever scale it has now.
    if (dontUseStartScale) t.SetLocalScale(Vec3::One() * startScale);
    co_await WaitForSeconds(delayTimer);
    // From rest at speed 8 with a 0.02 second step, x gains 0.16 a step: 1.16, 1.32, 1.48, 1.64,
    // then 1.80, which passes the 1.7 peak and ends the loop.
    while (t.localScale().x < _maxScale * scaleVector.x) {
        t.SetLocalScale(t.localScale() + scaleVector * (scaleSpeed * Time::fixedDeltaTime()));
        co_await waitFrame;
    }
    if (disable) co_await WaitForSeconds(0.2f);
    if (!stayThick) {
        while (t.localScale().x > _minScale * scaleVector.x) {
            t.SetLocalScale(t.localScale() - scaleVector * (scaleSpeed * Time::fixedDeltaTime()));
            co_await waitFrame;
        }
        // Removes the overshoot of the last step. A vanishing object also gets its resting scale
        // back just before it is hidden, ready for the next showing.
        t.SetLocalScale(scaleVector);
    }
    if (disable) gameObject().SetActive(false);
    if (Rigidbody* body = rb.get()) body->AddVelocityChange(force);
}

SKIPPERHOP_COMPONENT(ScaleUpOnEnable, "ScaleUpOnEnable") {
    t.Field("force", &ScaleUpOnEnable::force)
        .Doc("velocity given to rb when the pop ends, in units a second");
    t.Field("noSound", &ScaleUpOnEnable::noSound)
        .Doc("not used in play; kept so older content loads");
    t.Field("_maxScale", &ScaleUpOnEnable::_maxScale)
        .Doc("the peak, times its resting scale (1.3 when it vanishes)");
    t.Field("startScale", &ScaleUpOnEnable::startScale)
        .Doc("the scale it pops from when dontUseStartScale is set");
    t.Field("stayThick", &ScaleUpOnEnable::stayThick)
        .Doc("stay at the peak instead of falling back");
    t.Field("rb", &ScaleUpOnEnable::rb).Doc("the body pushed with force when the pop ends");
    t.Field("scale", &ScaleUpOnEnable::scale).Doc("not used in play; kept so older content loads");
    t.Field("m_speed", &ScaleUpOnEnable::m_speed)
        .Doc("how fast it grows and shrinks, per second; 0 or less keeps 8");
    t.Field("delayTimer", &ScaleUpOnEnable::delayTimer).Doc("seconds it waits before it pops");
    t.Field("dontUseStartScale", &ScaleUpOnEnable::dontUseStartScale)
        .Doc("pop about a scale of 1 from startScale rather than about its own");
    t.Field("disable", &ScaleUpOnEnable::disable).Doc("after the peak shrink to nothing and hide");
    t.Callable("Scale", &ScaleUpOnEnable::Scale);
}

}  // namespace game
