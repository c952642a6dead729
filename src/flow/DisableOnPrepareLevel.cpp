/*
 * Subscribes to GameManager::OnPrepareLevel on activation and unsubscribes on deactivation. The
 * main menu page raises that event before it shows TapToPlay, so that object appears after the
 * hiding.
 */
#include "flow/DisableOnPrepareLevel.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"

namespace game {

void DisableOnPrepareLevel::onActivate() {
    GameManager::OnPrepareLevel.Add<&DisableOnPrepareLevel::Disable>(this);
}

void DisableOnPrepareLevel::onDeactivate() {
    GameManager::OnPrepareLevel.Remove<&DisableOnPrepareLevel::Disable>(this);
}

void DisableOnPrepareLevel::Disable() {
    gameObject().SetActive(false);
}

SKIPPERHOP_COMPONENT(DisableOnPrepareLevel, "DisableOnPrepareLevel") {}

}  // namespace game
