#pragma once
// Placed on the root of a level that is played as a runner. While the level exists, the
// character (the object tagged "Player") is carried forward at forwardSpeed and steered by
// its LeftRightCharacter in this level's mode; the flap controller rests. When the level
// goes, the character gets its flap controller back. Levels without one play as flap levels.
//
// With inputType Arrows, TouchMovement reads the arrow keys and their direction steers the
// character sideways at keySteer units per second per unit of TouchMovement's delta.
// swipeForce is the level's own gain from swipe to steering, given to the LeftRightCharacter
// for as long as the level lasts. The flap controller's puff on every release rests too.
//
// A hit on an obstacle costs what it costs in a flap level and knocks the rider back: for
// knockBackTime seconds it moves at the hit's backward speed instead of forward.

#include "control/LeftRightCharacter.h"
#include "control/TouchMovement.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

namespace platform {
class Rigidbody;
}

namespace game {

class GameManager;
class PlimmyControl;

class RunnerMode final : public platform::Component {
  public:
    LeftRightCharacter::Movement currentMovement = LeftRightCharacter::Movement::SlidePipe;
    float xConstraint = 3;
    float forwardSpeed = 8;
    TouchMovement::InputType inputType = TouchMovement::InputType::Touch;
    float keySteer = 1;
    float swipeForce = 0.08f;
    float knockBackTime = 0.5f;

    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // The runner level in charge of the character, if any.
    static RunnerMode* Current() { return current_.get(); }

  private:
    void Release();
    void KnockBack();
    void RestPuffs(bool resting);

    platform::Ref<platform::GameObject> character_;
    platform::Ref<GameManager> game;
    float characterForce_ = 0;  // the character's own swipe gain, given back at the release
    float knockLeft_ = 0;
    float knockSpeed_ = 0;

    static inline platform::Ref<RunnerMode> current_;
    static inline platform::StaticReset reset_{[] { current_ = nullptr; }};
};

}  // namespace game
