/*
 * Watches input each unpaused frame and, on a flap press or a held pointer over its own object,
 * starts the game and switches that object off.
 */
#include "presentation/TapToPlay.h"

#include "flow/GameManager.h"
#include "flow/PauseMenu.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace game {

using namespace platform;

void TapToPlay::onFirstFrame() {
    game_ = GameManager::Instance;
}

void TapToPlay::onFrame() {
    if (PauseMenu::GamePaused()) return;
    // A flap key starts the level as a tap on the prompt does.
    if (!Input::GetButtonDown("Flap")) {
        if (!Input::GetMouseButton(0)) return;
        EventSystem::Current().RaycastAll(Input::mousePosition(), hits_);
        // Only the first hit counts, so an object listed ahead of this one takes the press.
        if (hits_.empty() || hits_.front() != &gameObject()) return;
    }
    if (game_) game_->StartGame();
    gameObject().SetActive(false);
}

SKIPPERHOP_COMPONENT(TapToPlay, "TapToPlay") {}

}  // namespace game
