#pragma once
// Walks a character controller with the "Horizontal" and "Vertical" axes and faces where it
// walks; "Jump" leaps JumpHeight high under the character's own Gravity, "Dash" throws it
// forward, and Drag wears both down. The ground test is a small sphere at its first child.
// While no level runs (the menu, a finished level) it takes no input: only gravity moves it.
// Its animation (optional) gets the walk's "Speed", from 0 standing to 1 at a full stride.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Animator;
class CharacterController;
}  // namespace platform

namespace game {
class GameManager;
}

namespace game {

class Character final : public platform::Component {
  public:
    float Speed = 5;
    float JumpHeight = 2;
    float Gravity = -9.81f;
    float GroundDistance = 0.2f;
    float DashDistance = 5;
    platform::LayerMask Ground;
    platform::Vec3 Drag;
    platform::Ref<platform::Animator> anim;

    void onFirstFrame() override;
    void onFrame() override;

    platform::Vec3 velocity() const { return _velocity; }
    bool isGrounded() const { return _isGrounded; }

  private:
    platform::Ref<platform::CharacterController> _controller;
    platform::Vec3 _velocity;
    bool _isGrounded = true;
    platform::Ref<platform::Transform> _groundChecker;
    platform::Ref<GameManager> game;
};

}  // namespace game
