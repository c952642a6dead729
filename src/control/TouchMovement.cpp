/*
 * Polls one input source per frame and publishes the result in direction and delta. inputType,
 * which other components may change, picks the reader in onFrame. onCreate settles which instance
 * is the shared one, and onFirstFrame clears the reading and finds the GameManager whose gameOver
 * pauses it.
 */
#include "control/TouchMovement.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <cmath>

namespace game {

using namespace platform;

// Values set in content for these two fields are overwritten here, so an instance starts on Touch;
// RunnerMode switches inputType afterwards.
void TouchMovement::onCreate() {
    useTouch = true;
    inputType = InputType::Touch;
    // A scene loaded later may bring a second copy; the one already registered stays and the
    // newcomer removes its whole object.
    if (Instance) {
        World::Current().Destroy(gameObject());
        return;
    }
    Instance = this;
    World::Current().DontDestroyOnLoad(gameObject());
}

void TouchMovement::onFirstFrame() {
    direction = Direction::none;
    delta = 0;
    game = GameManager::Instance;
}

void TouchMovement::onFrame() {
    // While paused, direction and delta keep their last reading. Without a GameManager there is no
    // pause.
    if (GameManager* g = game.get(); g && g->gameOver()) return;
    switch (inputType) {
        case InputType::Touch:
            ReadTouch();
            break;
        case InputType::Arrows:
            ReadArrows();
            break;
        case InputType::Mouse:
            ReadMouse();
            break;
    }
}

void TouchMovement::ReadTouch() {
    if (Input::touchCount() == 0) {
        direction = Direction::none;
        delta = 0;
        return;
    }
    const Vec2 d = Input::GetTouch(0).deltaPosition;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    // The larger axis decides and must exceed minMovement: (-3, 1) is left, while an exact
    // diagonal such as (2, 2) is none.
    if (ax > minMovement && ax > ay) {
        direction = d.x < 0 ? Direction::left : Direction::right;
    } else if (ay > minMovement && ay > ax) {
        direction = d.y > 0 ? Direction::up : Direction::down;
    } else {
        direction = Direction::none;
    }
    // A finger on the screen always reports the full magnitude, moving or not.
    delta = maxDelta;
}

void TouchMovement::ReadArrows() {
    static constexpr struct {
        KeyCode key;
        Direction direction;
    } kKeys[] = {{KeyCode::LeftArrow, Direction::left},
                 {KeyCode::RightArrow, Direction::right},
                 {KeyCode::UpArrow, Direction::up},
                 {KeyCode::DownArrow, Direction::down}};
    // Table order is the priority: with left and right both held, left wins.
    for (const auto& k : kKeys) {
        if (Input::GetKey(k.key)) {
            direction = k.direction;
            delta = maxDelta;
            return;
        }
    }
    direction = Direction::none;
    delta = 0;
}

void TouchMovement::ReadMouse() {
    const float x = Input::GetMouseButton(0) ? Input::GetTouch(0).deltaPosition.x : 0;
    // The sign is dropped and the size capped: with maxDelta 5, a move of -7 gives 5 and one of -2
    // gives 2.
    delta = std::fmin(maxDelta, std::fabs(x));
}

SKIPPERHOP_COMPONENT(TouchMovement, "TouchMovement") {
    t.Field("direction", &TouchMovement::direction, {"left", "right", "up", "down", "none"})
        .Doc("the direction read this frame: none, left, right, up or down");
    t.Field("minMovement", &TouchMovement::minMovement)
        .Doc("the least swipe that counts as a direction");
    t.Field("useTouch", &TouchMovement::useTouch).Doc("whether touch is read; set at the start");
    t.Field("inputType", &TouchMovement::inputType, {"Touch", "Arrows", "Mouse"})
        .Doc("what is read: a finger's swipe, the arrow keys or the mouse");
    t.Field("maxDelta", &TouchMovement::maxDelta).Doc("the largest movement a frame may report");
    t.Field("delta", &TouchMovement::delta)
        .Doc("the size of this frame's movement, up to maxDelta");
}

}  // namespace game
