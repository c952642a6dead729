#pragma once
// Placed on the root of a level that is played as a runner. While the level exists, the
// character (the object tagged "Player") is carried forward at forwardSpeed and steered by
// its LeftRightCharacter in this level's mode; the flap controller rests. When the level
// goes, the character gets its flap controller back. Levels without one play as flap levels.
//
// With inputType Arrows, TouchMovement reads the arrow keys and their direction steers the
// character sideways at keySteer units per second per unit of TouchMovement's delta.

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

    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void onFrame() override;

    // The runner level in charge of the character, if any.
    static RunnerMode* Current() { return current_.get(); }

  private:
    void Release();

    platform::Ref<platform::GameObject> character_;
    platform::Ref<GameManager> game;

    static inline platform::Ref<RunnerMode> current_;
    static inline platform::StaticReset reset_{[] { current_ = nullptr; }};
};

}  // namespace game
