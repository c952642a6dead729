#include "presentation/Video.h"

#include "control/ControlScheme.h"
#include "flow/DevShortcuts.h"
#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"

namespace game {

using namespace platform;

void Video::Hide() {
    for (const Ref<GameObject>& obj : hide) {
        if (GameObject* o = obj.get()) o->transform().SetLocalScale({0, 0, 0});
    }
}

void Video::onFrame() {
    if (rate != 0) Time::SetTargetFrameRate(rate);
    if (!DevShortcutsEnabled()) return;
    // The debug break only means something under a debugger; the log marks the moment.
    if (Input::GetKeyDown(KeyCode::V)) Log::Info("debug break");
    if (Input::GetKeyDown(KeyCode::R) && GameManager::Instance)
        GameManager::Instance->LevelFinish(false);
    // W walks forward in a walking level, so there it only walks.
    if (Input::GetKeyDown(KeyCode::W) && !ControlScheme::Any() && GameManager::Instance)
        GameManager::Instance->LevelFinish(true);
}

SKIPPERHOP_COMPONENT(Video, "Video") {
    t.Field("rate", &Video::rate).Doc("a fixed frame rate for recording; 0 leaves it");
    t.Field("hide", &Video::hide).Doc("objects hidden from the recording (scaled to zero)");
    t.Callable("Hide", &Video::Hide);
}

}  // namespace game
