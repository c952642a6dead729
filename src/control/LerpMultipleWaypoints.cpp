#include "control/LerpMultipleWaypoints.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace game {

using namespace platform;

namespace {

constexpr float kNextSegmentAt = 0.9f;

}  // namespace

void LerpMultipleWaypoints::onCreate() {
    Instance = this;
}

void LerpMultipleWaypoints::onDeactivate() {
    // Deactivation ends the run's routine; without this the mover would refuse every new run.
    moving = false;
}

void LerpMultipleWaypoints::MoveThroughWaypoints(const std::vector<Vec3>& waypoints,
                                                 float moveSpeed, Transform* moveTransform) {
    if (moving) return;
    // A run through no points or of nothing has nothing to do, and one at no speed (or one
    // that is not a number) would never end and hold the mover from every later run.
    if (waypoints.empty() || !(moveSpeed > 0) || !std::isfinite(moveSpeed) || !moveTransform)
        return;
    if (&waypoints != &_waypoints) _waypoints.assign(waypoints.begin(), waypoints.end());
    _moveSpeed = moveSpeed;
    _moveTransform = moveTransform;
    currentIndex = 0;
    SetPoints();
    StartRoutine(MoveCoro());
}

// With four points the modulus is 3, so indices 0 to 3 give points 0, 1, 2 and 0. Two points keep
// a modulus of 2, as 1 would make both ends the first point.
Vec3 LerpMultipleWaypoints::Point(int32_t index) const {
    // The last point is never a target (the modulus is n - 1); with one or two points, where
    // that leaves no segment or only a way there, a run goes through the list as it is.
    const auto n = static_cast<int32_t>(_waypoints.size());
    const int32_t modulus = n > 2 ? n - 1 : n;
    return _waypoints[static_cast<size_t>(index % modulus)];
}

void LerpMultipleWaypoints::SetPoints() {
    startMarker = Point(currentIndex);
    endMarker = Point(currentIndex + 1);
    startTime = Time::time();
    journeyLength = Vec3::Distance(startMarker, endMarker);
}

void LerpMultipleWaypoints::Move() {
    // A segment of no length is done as soon as it starts.
    const float f = journeyLength > 0 ? (Time::time() - startTime) * _moveSpeed / journeyLength : 1;
    if (Transform* moved = _moveTransform.get())
        moved->SetPosition(Vec3::Lerp(startMarker, endMarker, f));
    if (f >= kNextSegmentAt) {
        ++currentIndex;
        // This also runs after the last segment, where Point's modulus keeps the indices in range;
        // the loop test in MoveCoro then ends the run.
        SetPoints();
    }
}

Routine LerpMultipleWaypoints::MoveCoro() {
    startTime = Time::time();
    moving = true;
    const auto segments = static_cast<int32_t>(_waypoints.size()) - 1;
    while (currentIndex < segments || loop) {
        Move();
        // Round and round: the index stays within one circuit.
        if (loop && currentIndex >= segments) currentIndex -= segments;
        co_await WaitForEndOfFrame();
    }
    moving = false;
}

SKIPPERHOP_COMPONENT(LerpMultipleWaypoints, "LerpMultipleWaypoints") {
    t.Field("_waypoints", &LerpMultipleWaypoints::_waypoints)
        .Doc("the points of the run, in world units, in order");
    t.Field("moving", &LerpMultipleWaypoints::moving)
        .Doc("whether a run is under way; a new run waits for it to end");
    t.Field("loop", &LerpMultipleWaypoints::loop)
        .Doc("after the last point start again from the first, for good");
}

}  // namespace game
