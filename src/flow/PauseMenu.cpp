/*
 * Freezes and restores game time through the time scale, with paused_ as the one state that the
 * rest follows. Each frame turns the Pause button or a lost focus into a state change, and the
 * late step then forces the scale back to 0 while paused. Pause and Resume act on a real change of
 * state and ignore repeats.
 */
#include "flow/PauseMenu.h"

#include "flow/ConfigButton.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Trace.h"

namespace game {

using namespace platform;

void PauseMenu::onCreate() {
    Instance = this;
}

void PauseMenu::onFrame() {
    if (Input::GetButtonDown("Pause")) {
        TogglePause();
    } else if (World::Current().input().focusLost()) {
        // Losing focus can pause but not resume; getting it back leaves the page up.
        Pause();
    }
}

// Whatever ran this frame (a slow motion's ramp) does not restart time under the page.
void PauseMenu::onLateFrame() {
    if (paused_) Time::SetTimeScale(0);
}

void PauseMenu::Pause() {
    // A second pass would save the frozen 0 as scaleBefore_, and Resume would then leave time
    // stopped. Paused during a 0.5 slow motion, the game resumes at 0.5.
    if (paused_) return;
    paused_ = true;
    scaleBefore_ = Time::timeScale();
    Time::SetTimeScale(0);
    if (GameObject* p = page.get()) p->SetActive(true);
    Trace::Global().Write("pause", {{"paused", true}});
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    Time::SetTimeScale(scaleBefore_);
    if (GameObject* p = page.get()) p->SetActive(false);
    Trace::Global().Write("pause", {{"paused", false}});
}

void PauseMenu::TogglePause() {
    paused_ ? Resume() : Pause();
}

void PauseMenu::OpenSettings() {
    GameObject* button = settingsButton.get();
    if (auto* config = button ? button->GetComponent<ConfigButton>() : nullptr)
        config->OpenConfig();
}

void PauseMenu::Quit() {
    World::Current().RequestQuit();
}

SKIPPERHOP_COMPONENT(PauseMenu, "PauseMenu") {
    t.Field("page", &PauseMenu::page).Doc("the pause page, shown while the game is paused");
    t.Field("settingsButton", &PauseMenu::settingsButton)
        .Doc("the settings button the page opens the settings with");
    t.Callable("Pause", &PauseMenu::Pause);
    t.Callable("Resume", &PauseMenu::Resume);
    t.Callable("TogglePause", &PauseMenu::TogglePause);
    t.Callable("OpenSettings", &PauseMenu::OpenSettings);
    t.Callable("Quit", &PauseMenu::Quit);
}

}  // namespace game
