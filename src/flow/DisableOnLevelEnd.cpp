/*
 * Subscribes to GameManager::OnLevelEnd on activation and unsubscribes on deactivation; the event
 * comes before the win bonus is paid and before the page changes.
 */
#include "flow/DisableOnLevelEnd.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"

namespace game {

void DisableOnLevelEnd::onActivate() {
    GameManager::OnLevelEnd.Add<&DisableOnLevelEnd::LevelEnd>(this);
}

void DisableOnLevelEnd::onDeactivate() {
    GameManager::OnLevelEnd.Remove<&DisableOnLevelEnd::LevelEnd>(this);
}

void DisableOnLevelEnd::LevelEnd() {
    gameObject().SetActive(false);
}

SKIPPERHOP_COMPONENT(DisableOnLevelEnd, "DisableOnLevelEnd") {}

}  // namespace game
