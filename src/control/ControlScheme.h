#pragma once
// How a walking level is played: it brings two variants of its walking character, one for
// the keyboard (arrows or WASD, Space, Shift) and one for the on-screen stick, and shows the
// one whose input the player used last, where the other one stood. While the level is there
// the scene's flying character rests and the camera follows the walker.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform {
class CameraRig;
class GameObject;
}  // namespace platform

namespace game {

class ControlScheme final : public platform::Component {
  public:
    platform::Ref<platform::GameObject> keyboardCharacter;
    platform::Ref<platform::GameObject> touchCharacter;
    // The scene's own player, by name, put to rest while this level is there.
    std::string scenePlayer = "Player";

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    bool touchActive() const { return touch_; }

  private:
    void Use(bool touch);
    void Follow(platform::GameObject* character);

    bool touch_ = false;
    platform::Ref<platform::GameObject> resting_;
    platform::Ref<platform::CameraRig> rig_;
    platform::Ref<platform::Transform> rigTarget_;
    bool rigManual_ = false;
};

}  // namespace game
