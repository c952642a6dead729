#pragma once
// Walks a rigid body by hand with an on-screen stick: either steering in world axes (the
// character faces where it goes) or turning the character within a yaw limit and walking
// along its forward (rotationCamera). A sphere probe ahead stops it at walls, a sphere probe
// down keeps it at a fixed height above the ground (with no ground in reach it falls), and its
// animation gets a smoothed "Speed". Ground that is a kinematic body (a moving platform) carries
// it: what the platform moved since the last step is added to its own step. The body stands
// still while no level runs.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Animator;
class CharacterController;
class Joystick;
class Rigidbody;
}  // namespace platform

namespace game {

class GameManager;

class CharacterMovement final : public platform::Component {
  public:
    platform::Ref<platform::CharacterController> _controller;
    float groundOffset = 0;
    platform::Ref<platform::Transform> groundChecker;
    platform::LayerMask groundLayer;
    float groundLerpSpeed = 0;
    platform::Ref<platform::Joystick> joystick;
    float rotationSpeed = 0;
    float moveSpeed = 0;
    platform::Ref<platform::Rigidbody> _body;
    float maxRotationLimit = 0;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::Transform> wallChecker;
    float wallOffset = 0;
    float wallDetectRadius = 0;
    platform::LayerMask wallLayer;
    float stopSpeed = 0;
    platform::Ref<platform::Transform> target;
    bool rotationCamera = false;
    float lerpSpeed = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Keeps a yaw in [0, to] or at least from + 360 (from is negative).
    static float ClampAngle(float angle, float from, float to);

    platform::Vec3 inputs() const { return _inputs; }
    float animationSpeedValue() const { return animationSpeed; }

  private:
    static constexpr const char* speedHash = "Speed";

    // What the moving ground under it slid since the last step (zero on anything else, or on
    // the first step on it), remembering where that ground is now.
    platform::Vec3 Carry(platform::Rigidbody* ground);

    platform::Transform* t = nullptr;
    platform::Vec3 _inputs;
    platform::Ref<GameManager> game;
    float animationSpeed = 0;
    float vertical = 0;
    float horizontal = 0;
    // The moving ground the last step stood on, and where that body was then.
    platform::Ref<platform::Rigidbody> standingOn_;
    platform::Vec3 standingAt_;
};

}  // namespace game
