/*
 * Registers the game's types, opens the shipped content and loads scene 0 into the given world.
 * Each failure comes back as an AssertionResult with its reason, so a test can assert on the call
 * directly.
 */
#include "support/ShippedGame.h"

#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"

namespace testing_support {

::testing::AssertionResult LoadShippedGame(TestWorld& tw) {
    game::RegisterTypes();
    auto project = platform::ContentProject::Open(SKIPPERHOP_SOURCE_CONTENT_DIR);
    if (!project) return ::testing::AssertionFailure() << project.error().ToString();
    platform::SceneManager& scenes = platform::SceneManager::Of(tw.world());
    scenes.SetProject(*project);
    if (!scenes.LoadSceneNow(0)) return ::testing::AssertionFailure() << "scene 0 did not load";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
