#pragma once
// Runs a transform through a list of points at a steady speed, one segment after another.
// It moves on to the next segment at 90 % of the current one, and the modulus that picks a
// segment's ends is n − 1, so a run of n points covers n − 1 segments and its last one ends
// back at the first point. Two points make one segment from the first to the second. With loop
// set a run goes round its circuit again and again until its object is switched off.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <vector>

namespace game {

class LerpMultipleWaypoints final : public platform::Component {
  public:
    static inline platform::Ref<LerpMultipleWaypoints> Instance;

    std::vector<platform::Vec3> _waypoints;
    bool moving = false;
    bool loop = false;

    void onCreate() override;
    void onDeactivate() override;

    // Ignored while a run is in progress, and for fewer than two points, a speed that is
    // not above 0 or no transform.
    void MoveThroughWaypoints(const std::vector<platform::Vec3>& waypoints, float moveSpeed,
                              platform::Transform* moveTransform);

    int32_t segment() const { return currentIndex; }

  private:
    void SetPoints();
    void Move();
    platform::Routine MoveCoro();
    platform::Vec3 Point(int32_t index) const;

    platform::Ref<platform::Transform> _moveTransform;
    platform::Vec3 startMarker;
    platform::Vec3 endMarker;
    float startTime = 0;
    float journeyLength = 0;
    int32_t currentIndex = 0;
    float _moveSpeed = 0;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
