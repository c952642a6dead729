/*
 * Asks for the end-screen sound on activation, but only if the game manager already reports a win
 * or a loss, so the page state must be set before this object is shown.
 */
#include "presentation/EndScreenSound.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "platform/content/TypeRegistry.h"

namespace game {

using namespace platform;

void EndScreenSound::onActivate() {
    const GameManager* game = GameManager::Instance.get();
    if (!game) return;
    const GameManager::PageState page = game->pageState();
    if (page != GameManager::PageState::LevelWin && page != GameManager::PageState::GameOver)
        return;
    if (SoundManager* sounds = SoundManager::Instance.get()) sounds->LevelEndScreen();
}

SKIPPERHOP_COMPONENT(EndScreenSound, "EndScreenSound") {}

}  // namespace game
