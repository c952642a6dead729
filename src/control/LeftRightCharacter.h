#pragma once
// Steers a runner sideways with horizontal swipes while something else carries it forward:
// riding the inner surface of a pipe track (SlidePipe) or moving within a lane
// (TranslateSwipe). Returns to its start, unturned, whenever a level is prepared. Its animation
// (optional) is "Running" while the controller is on and a level is played.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Animator;
}  // namespace platform

namespace game {

class GameManager;

class LeftRightCharacter final : public platform::Component {
  public:
    enum class Movement { SlidePipe = 0, TranslateSwipe = 1 };

    // The lateral half-width SlidePipe clamps to.
    static constexpr float kPipeHalfWidth = 16;

    bool m_levelEnding = false;
    float xConstraint = 0;
    platform::LayerMask obstacleLayer;
    platform::LayerMask levelEndLayer;
    platform::LayerMask pipeLayer;
    platform::Vec3 offset;
    float force = 0;
    float dampingForce = 0;
    Movement currentMovement = Movement::SlidePipe;
    platform::Ref<platform::Animator> anim;

    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onLateFrame() override;

    void Prepare();
    void LevelWin() {}

    // Run-time state, for tests and the dump.
    float lateralSpeed() const { return _x; }
    float clampHalfWidth() const { return _xConstraint; }

  private:
    void SlidePipe(float input);

    float _xConstraint = 0;
    platform::Vec3 startPos{1, 1, 1};
    float _x = 0;
    platform::Ref<GameManager> game_;
};

}  // namespace game
