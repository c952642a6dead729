#include "flow/ResetScene.h"

#include "flow/GameManager.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace game {

using namespace platform;

void ResetScene::onFirstFrame() {
    Time::SetTargetFrameRate(60);
}

// After an idle second the first press only restarts the window (the last step clears it in
// the same frame).
void ResetScene::onFrame() {
    timer += Time::deltaTime();
    if (Input::GetMouseButtonDown(0)) {
        ++counter;
        if (counter >= 3 && timer < 1) Reload();
    }
    if (counter >= 1 && timer > 1) {
        timer = 0;
        counter = 0;
    }
}

// A reset starts the game afresh: the game manager, which survives scene loads, goes with the
// scene, so the reloaded scene's own manager takes over from the saved progress and every
// reference of the new scene points at a live manager.
void ResetScene::Reload() {
    if (GameManager* g = GameManager::Instance.get())
        World::Current().DestroyImmediate(g->transform().root().gameObject());
    SceneManager::Current().LoadScene(0);
}

SKIPPERHOP_COMPONENT(ResetScene, "ResetScene") {}

}  // namespace game
