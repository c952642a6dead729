#pragma once
// The controller of the flying mode: the character cruises forward, each new tap flaps it
// upwards, it turns to face where it moves and then advances the camera rig by hand. Solid
// contacts with machines stop and hold it; push-back objects throw it backwards. Its animation
// (optional) is "Flying" while the controller is on and a level is played, and gets a "Flap"
// trigger on each flap.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class CameraRig;
class Rigidbody;
}  // namespace platform

namespace game {

class GameManager;
class SoundManager;

class PlimmyControl final : public platform::Component {
  public:
    float pushBackForce = 0;
    platform::LayerMask tindlLayer;
    platform::LayerMask pushBackLayer;
    float acceleration = 0;
    float upForce = 0;
    float forwaradVelocity = 0;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::CameraRig> brain;
    platform::Ref<platform::Animator> anim;

    void onDeactivate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onContactBegin(platform::Collision& collision) override;
    void onContactStay(platform::Collision& collision) override;
    void onContactEnd(platform::Collision& collision) override;

  private:
    platform::Ref<GameManager> game;
    platform::Ref<SoundManager> _soundManager;
};

}  // namespace game
