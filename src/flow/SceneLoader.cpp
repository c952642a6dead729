/*
 * Loads scene 1 in the background behind a loading screen. The first frame starts a coroutine that
 * copies the load's progress to the bar once per frame, then fills the bar and hides the screen.
 */
#include "flow/SceneLoader.h"

#include "flow/GameManager.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

using namespace platform;

void SceneLoader::onFirstFrame() {
    StartRoutine(LoadingAsync());
}

Routine SceneLoader::LoadingAsync() {
    const std::shared_ptr<AsyncOperation> load = SceneManager::Current().LoadSceneAsync(1);
    // A scene that cannot be loaded leaves nothing to wait for: the bar fills at once.
    while (load && load->progress() < 1) {
        // The reference is looked up again on each pass because the bar may be destroyed between
        // frames.
        if (Image* bar = loadingBar.get()) bar->SetFillAmount(load->progress());
        co_await endOfFrame;
    }
    // The loop ends at progress 1 without drawing it. Two frame ends then pass before the screen
    // goes, so the full bar can be seen.
    if (Image* bar = loadingBar.get()) bar->SetFillAmount(1);
    co_await endOfFrame;
    co_await endOfFrame;
    if (GameObject* screen = parent.get()) screen->SetActive(false);
}

SKIPPERHOP_COMPONENT(SceneLoader, "SceneLoader") {
    t.Field("parent", &SceneLoader::parent)
        .Doc("the loading screen, hidden once the scene has loaded");
    t.Field("game", &SceneLoader::game).Doc("not used in play; kept so older content loads");
    t.Field("loadingBar", &SceneLoader::loadingBar).Doc("the bar filled as the scene loads");
}

}  // namespace game
