/*
 * Listens for collected coins while active and answers with a scale pop run as a routine. The
 * handle doubles as the busy flag: Pop starts a routine only when the slot is 0, and both the
 * routine's end and deactivation clear it.
 */
#include "presentation/ScaleUpOnCoinCollect.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

using namespace platform;

void ScaleUpOnCoinCollect::onActivate() {
    GameManager::OnCollectCoin.Add<&ScaleUpOnCoinCollect::Pop>(this);
}

// Deactivation ends the pop, so the next coin pops again.
void ScaleUpOnCoinCollect::onDeactivate() {
    GameManager::OnCollectCoin.Remove<&ScaleUpOnCoinCollect::Pop>(this);
    coro = {};
}

void ScaleUpOnCoinCollect::Pop() {
    if (coro.slot == 0) coro = StartRoutine(ScaleUpDown());
}

Routine ScaleUpOnCoinCollect::ScaleUpDown() {
    Transform& t = transform();
    t.SetLocalScale({0.1f, 0.1f, 0.1f});
    // Only x is compared, and scaleSpeed must be above 0 or the peak is never reached.
    while (t.localScale().x < maxScale * scaleVector.x) {
        t.SetLocalScale(t.localScale() + scaleVector * (Time::deltaTime() * scaleSpeed));
        co_await waitFrame;
    }
    while (t.localScale().x > scaleVector.x) {
        t.SetLocalScale(t.localScale() - scaleVector * (Time::deltaTime() * scaleSpeed));
        co_await waitFrame;
    }
    // The last step may land below the resting scale, so it is set exactly.
    t.SetLocalScale(scaleVector);
    // Without this, Pop would take the finished routine for a running one and ignore later coins.
    coro = {};
}

SKIPPERHOP_COMPONENT(ScaleUpOnCoinCollect, "ScaleUpOnCoinCollect") {
    t.Field("scaleSpeed", &ScaleUpOnCoinCollect::scaleSpeed)
        .Doc("how fast it grows and shrinks, per second");
    t.Field("maxScale", &ScaleUpOnCoinCollect::maxScale).Doc("the peak, times its resting scale");
}

}  // namespace game
