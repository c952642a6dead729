/*
 * Builds a world with the engine systems, loads scene 0 and reaches the wanted level by skipping,
 * with one frame run after each step.
 */
#include "shipped/ShippedGame.h"

#include "flow/GameManager.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"

namespace bench {

std::unique_ptr<platform::World> OpenShippedGameAt(
    const std::shared_ptr<platform::ContentProject>& project, int level) {
    auto world = std::make_unique<platform::World>();
    platform::InstallEngineSystems(*world);
    platform::SceneManager& scenes = platform::SceneManager::Of(*world);
    scenes.SetProject(project);
    scenes.LoadSceneNow(0);
    world->RunFrames(1);
    // Counting starts at 1, so level 4 takes three skips and level 1 none.
    for (int skipped = 1; skipped < level; ++skipped) {
        game::GameManager::Instance->SkipLevel();
        world->RunFrames(1);
    }
    return world;
}

}  // namespace bench
