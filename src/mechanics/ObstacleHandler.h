#pragma once
// Decides what a solid collision of the character means: an object on an obstacle layer
// knocks the character back, plays the impact effect and raises OnHitObstacle; an object on a
// fail layer loses the level. Each level preparation turns the body and bike models back on.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/services/Statics.h"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

using ObstacleDelegate = platform::Event;

class ObstacleHandler final : public platform::Component {
  public:
    // Subscribe with OnHitObstacle.Add<&T::Method>(this); only a hit raises it.
    static inline ObstacleDelegate OnHitObstacle{"ObstacleHandler.OnHitObstacle"};

    platform::LayerMask obstacleLayer;
    platform::LayerMask failLayer;
    platform::Vec3 hitForce;
    platform::Ref<platform::Transform> character;
    platform::Ref<platform::Transform> bike;

    void onFirstFrame() override;
    void onActivate() override;
    void onDeactivate() override;
    void onContactBegin(platform::Collision& collision) override;

  private:
    void HitObstacle();
    void Prepare();

    platform::Ref<platform::Rigidbody> rb;

    static inline platform::StaticReset reset_{[] { OnHitObstacle.Clear(); }};
};

}  // namespace game
