#pragma once
// How a walking level is played: it brings two variants of its walking character, one for
// the keyboard (arrows or WASD, Space, Shift) and one for the on-screen stick, and shows the
// one whose input the player used last, where the other one stood. While the level is there
// the scene's flying character rests and the camera follows the walker.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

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
    // The next level is built before the last one goes, so two schemes can overlap for a
    // frame: the scene's player rests, and the camera keeps what it followed before, while
    // any scheme is there.
    static inline int schemes_ = 0;
    static inline platform::Ref<platform::GameObject> resting_;
    static inline platform::Ref<platform::CameraRig> rig_;
    static inline platform::Ref<platform::Transform> rigTarget_;
    static inline bool rigManual_ = false;
    static inline platform::StaticReset reset_{[] {
        schemes_ = 0;
        resting_ = nullptr;
        rig_ = nullptr;
        rigTarget_ = nullptr;
    }};
};

}  // namespace game
