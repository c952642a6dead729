#pragma once
// Loads the game's second scene in the background, added to the open ones, while a loading
// bar shows the progress; the loading screen hides once the scene is in.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace game {

class GameManager;

class SceneLoader final : public platform::Component {
  public:
    platform::Ref<platform::GameObject> parent;
    platform::Ref<GameManager> game;
    platform::Ref<platform::Image> loadingBar;

    void onFirstFrame() override;
    platform::Routine LoadingAsync();

  private:
    platform::WaitForEndOfFrame endOfFrame;
};

}  // namespace game
