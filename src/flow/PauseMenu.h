#pragma once
// The pause page: the Pause binding (Escape, a gamepad's Start) or the window losing its focus
// stops game time and shows the page; its buttons resume, open the settings or quit. While
// paused the time scale stays at 0 whatever else sets it, and the character takes no flaps.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

namespace platform {
class GameObject;
}

namespace game {

class PauseMenu final : public platform::Component {
  public:
    static inline platform::Ref<PauseMenu> Instance;

    platform::Ref<platform::GameObject> page;            // shown while paused
    platform::Ref<platform::GameObject> settingsButton;  // its ConfigButton opens the settings

    void onCreate() override;
    void onFrame() override;
    void onLateFrame() override;

    void Pause();
    void Resume();
    void TogglePause();
    void OpenSettings();
    void Quit();

    bool paused() const { return paused_; }
    // True while the game's pause page holds the game.
    static bool GamePaused() { return Instance && Instance->paused_; }

  private:
    bool paused_ = false;
    float scaleBefore_ = 1;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
