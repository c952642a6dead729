#pragma once
// Walks a rigid body with an on-screen stick, facing where it goes, and jumps it JumpHeight
// high under the world's gravity with the "Jump" button while its first child touches ground.
// While no level runs (the menu, a finished level) it stands still. Its animation (optional)
// gets the walk's "Speed", from 0 standing to 1 at a full stride.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Animator;
class Joystick;
class Rigidbody;
}  // namespace platform

namespace game {

class GameManager;

class RigidbodyCharacter final : public platform::Component {
  public:
    float Speed = 5;
    float JumpHeight = 2;
    float GroundDistance = 0.2f;
    float DashDistance = 5;
    platform::LayerMask Ground;
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::Animator> anim;

    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;

    bool isGrounded() const { return _isGrounded; }

  private:
    platform::Ref<platform::Rigidbody> _body;
    platform::Ref<GameManager> game;
    platform::Vec3 _inputs;
    bool _isGrounded = true;
    platform::Ref<platform::Transform> _groundChecker;
};

}  // namespace game
