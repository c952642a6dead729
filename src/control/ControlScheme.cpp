/*
 * Swaps two walking characters by the kind of input used last, and borrows the scene's player and
 * camera rig meanwhile. The first scheme to activate stores what it changes in shared statics, and
 * the last to deactivate puts it back. In between, Use does each switch: pose first, then
 * visibility, then the camera through Follow.
 */
#include "control/ControlScheme.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Vec2.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/Joystick.h"

namespace game {

using namespace platform;

void ControlScheme::onActivate() {
    // Only the step from 0 to 1 saves anything. A second, overlapping scheme would otherwise store
    // the first one's walker as the camera target to restore.
    if (schemes_++ == 0) {
        World& world = World::Current();
        GameObject* player = world.Find(scenePlayer);
        // A player above this object in the hierarchy stays active, because switching it off would
        // switch this scheme off too.
        if (player && !transform().IsChildOf(player->transform())) {
            resting_ = player;
            player->SetActive(false);
        }
        GameObject* camera = world.FindWithTag("MainCamera");
        if (CameraRig* rig = camera ? camera->GetComponent<CameraRig>() : nullptr) {
            rig_ = rig;
            rigTarget_ = rig->target;
            rigManual_ = rig->manualUpdate;
            rig->manualUpdate = false;
        }
    }
    Use(touch_);
}

void ControlScheme::onDeactivate() {
    // With two schemes the first to go takes the count from 2 to 1 and returns here, so the player
    // keeps resting.
    if (--schemes_ > 0) return;
    if (CameraRig* rig = rig_.get()) {
        rig->target = rigTarget_;
        rig->manualUpdate = rigManual_;
    }
    if (GameObject* player = resting_.get()) player->SetActive(true);
    resting_ = nullptr;
    rig_ = nullptr;
    rigTarget_ = nullptr;
}

void ControlScheme::onFrame() {
    const Joystick* onScreen = joystick.get();
    const bool stick = (onScreen ? onScreen->input() : Input::stick()) != Vec2{};
    const bool keys = Input::GetAxisRaw("Horizontal") != 0 || Input::GetAxisRaw("Vertical") != 0 ||
                      Input::GetButtonDown("Jump") || Input::GetButtonDown("Dash");
    // If stick and keys are used in the same frame the stick wins, so the characters don't
    // alternate.
    if (stick && !touch_)
        Use(true);
    else if (keys && !stick && touch_)
        Use(false);
}

void ControlScheme::Use(bool touch) {
    GameObject* shown = (touch ? touchCharacter : keyboardCharacter).get();
    GameObject* hidden = (touch ? keyboardCharacter : touchCharacter).get();
    // The pose is copied only from a character that is still active, and before the switch. If the
    // other one is already off, the shown one stays where it is.
    if (hidden && shown && hidden->activeSelf())
        shown->transform().SetPositionAndRotation(hidden->transform().position(),
                                                  hidden->transform().rotation());
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
    touch_ = touch;
    Follow(shown);
}

void ControlScheme::Follow(GameObject* character) {
    if (CameraRig* rig = rig_.get(); rig && character) rig->target = character->transform();
}

SKIPPERHOP_COMPONENT(ControlScheme, "ControlScheme") {
    t.Field("keyboardCharacter", &ControlScheme::keyboardCharacter)
        .Doc("the character shown when played with keys or a mouse");
    t.Field("touchCharacter", &ControlScheme::touchCharacter)
        .Doc("the character shown when played by touch");
    t.Field("joystick", &ControlScheme::joystick)
        .Doc("the level's on-screen stick; without one only the input state's stick counts");
    t.Field("scenePlayer", &ControlScheme::scenePlayer)
        .Doc("name of the scene's own player, put to rest while this level is there");
}

}  // namespace game
