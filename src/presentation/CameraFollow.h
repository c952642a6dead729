#pragma once
// Keeps its object (the camera rig) at a fixed offset from a target, easing toward it each
// frame during play while the target is active, and puts it back where it started whenever a level
// is prepared. The offset is the layout at creation. After a loss, while the character lies as a
// ragdoll, it keeps easing after the fallen body instead, from lossOffset (zero: the play offset),
// so the player sees the body tumble, never below lossLowestY and only until the next
// preparation.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Transform;
}

namespace game {

class GameManager;

class CameraFollow final : public platform::Component {
  public:
    platform::Ref<platform::Transform> target;
    platform::Vec3 offset;
    float lerpSpeed = 0;
    platform::Vec3 lossOffset;
    float lossLowestY = 0;  // the lowest world height the camera takes while watching a fall

    void onCreate() override;
    void onFirstFrame() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    void Prepare();

  private:
    void EaseTo(platform::Vec3 place);
    const platform::Transform* FallenBody() const;

    platform::Vec3 startPos;
    platform::Ref<GameManager> game;
    // Set during play and cleared by a preparation, so following a fall never outlives it.
    bool fallWatched_ = false;
};

}  // namespace game
