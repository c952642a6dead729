#include "flow/ResetScene.h"

#include "platform/content/SceneManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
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
        if (counter >= 3 && timer < 1) SceneManager::Current().LoadScene(0);
    }
    if (counter >= 1 && timer > 1) {
        timer = 0;
        counter = 0;
    }
}

SKIPPERHOP_COMPONENT(ResetScene, "ResetScene") {}

}  // namespace game
