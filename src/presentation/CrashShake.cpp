#include "presentation/CrashShake.h"

#include "mechanics/ObstacleHandler.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace game {

using namespace platform;

void CrashShake::onActivate() {
    ObstacleHandler::OnHitObstacle.Add<&CrashShake::Crashed>(this);
    StartRoutine(TakeOffEachFrame());
}

void CrashShake::onDeactivate() {
    ObstacleHandler::OnHitObstacle.Remove<&CrashShake::Crashed>(this);
    left_ = 0;
}

void CrashShake::Crashed() {
    left_ = duration;
    clock_ = 0;
}

void CrashShake::onLateFrame() {
    if (left_ <= 0 || duration <= 0) return;
    // Real time: a crash that slows the game down still shakes briefly.
    clock_ += Time::unscaledDeltaTime();
    left_ -= Time::unscaledDeltaTime();
    const float strength = amplitude * std::max(0.0f, left_) / duration;
    // Two unrelated wobbles, sideways and up, fixed by the clock so a replay shakes alike.
    const Vec3 right = transform().rotation() * Vec3::Right();
    const Vec3 up = transform().rotation() * Vec3::Up();
    applied_ = right * (strength * std::sin(clock_ * 71.0f)) +
               up * (strength * std::sin(clock_ * 53.0f + 1.3f));
    base_ = transform().position();
    transform().SetPosition(base_ + applied_);
}

Routine CrashShake::TakeOffEachFrame() {
    for (;;) {
        co_await endOfFrame_;
        if (applied_ == Vec3::Zero()) continue;
        // Back to exactly where it was, not to a sum that rounds a little differently.
        transform().SetPosition(base_);
        applied_ = Vec3::Zero();
    }
}

SKIPPERHOP_COMPONENT(CrashShake, "CrashShake") {
    t.Field("duration", &CrashShake::duration)
        .Doc("seconds of real time a crash's shake lasts")
        .AtLeast(0);
    t.Field("amplitude", &CrashShake::amplitude)
        .Doc("how far it shakes at the start, in units, fading to none")
        .AtLeast(0);
}

}  // namespace game
