/*
 * Turns queued raw pointer, key, stick and focus events into a view that holds still for a frame.
 * The Queue methods just append; Sample then applies the queue in arrival order, rebuilds the
 * one-frame flags, derives the touch from the pointer and eases the axes from the held keys. The
 * getters read what the last Sample left, so events queued after it show up at the next one.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

std::vector<AxisConfig> DefaultAxes() {
    return {
        AxisConfig{"Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D},
        AxisConfig{"Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W},
    };
}

std::vector<ButtonConfig> DefaultButtons() {
    return {ButtonConfig{"Jump", KeyCode::Space}, ButtonConfig{"Dash", KeyCode::LeftShift}};
}

InputState::InputState() {
    queue_.reserve(64);
    Configure(DefaultAxes(), DefaultButtons());
}

// Every axis starts again from 0, even if its keys are held; the key states themselves are left
// alone, so buttons under the new bindings read them at once.
void InputState::Configure(std::vector<AxisConfig> axes, std::vector<ButtonConfig> buttons) {
    axes_.clear();
    for (AxisConfig& a : axes) axes_.push_back(Axis{std::move(a), 0});
    buttons_ = std::move(buttons);
}

// The bindings and the pointer's position survive; only presses, the touch, the stick, pending
// events and the axis values go.
void InputState::Reset() {
    queue_.clear();
    keys_ = {};
    pointerDown_ = pointerHeld_ = pointerUp_ = false;
    touchActive_ = false;
    touch_ = {};
    stick_ = {};
    focusLost_ = false;
    for (Axis& a : axes_) a.value = 0;
}

void InputState::QueuePointerDown(Vec2 p) {
    queue_.push_back({RawKind::PointerDown, p, KeyCode::None});
}
void InputState::QueuePointerUp(Vec2 p) {
    queue_.push_back({RawKind::PointerUp, p, KeyCode::None});
}
void InputState::QueuePointerMove(Vec2 p) {
    queue_.push_back({RawKind::PointerMove, p, KeyCode::None});
}
void InputState::QueueKeyDown(KeyCode k) {
    queue_.push_back({RawKind::KeyDown, {}, k});
}
void InputState::QueueKeyUp(KeyCode k) {
    queue_.push_back({RawKind::KeyUp, {}, k});
}

void InputState::QueueStick(Vec2 value) {
    queue_.push_back({RawKind::Stick, value, KeyCode::None});
}

void InputState::QueueFocusLost() {
    queue_.push_back({RawKind::FocusLost, {}, KeyCode::None});
}

void InputState::Sample(float dt) {
    pointerDown_ = pointerUp_ = false;
    focusLost_ = false;
    // The down and up flags last from one Sample to the next, while held carries over until a
    // key-up event.
    for (KeyState& k : keys_) k.down = k.up = false;
    previousPosition_ = pointerPosition_;
    const bool wasHeld = pointerHeld_;

    // The pointer changes state at most once a frame: a press and its release that arrive
    // between two frames (a quick click) are seen as a press held for one frame and a release
    // in the next, so whatever reads the held button sees the press. What follows the second
    // change waits for the next frame, in order.
    size_t applied = 0;
    for (; applied < queue_.size(); ++applied) {
        const Raw& raw = queue_[applied];
        const bool changes = (raw.kind == RawKind::PointerDown && !pointerHeld_) ||
                             (raw.kind == RawKind::PointerUp && pointerHeld_);
        // With down, up, down queued, the first Sample takes the press, the second the release and
        // the third the new press. Key and stick events behind the one that stops the loop wait
        // too, which keeps the order.
        if (changes && (pointerDown_ || pointerUp_)) break;
        switch (raw.kind) {
            case RawKind::PointerDown:
                pointerPosition_ = raw.position;
                if (!pointerHeld_) pointerDown_ = true;
                pointerHeld_ = true;
                break;
            case RawKind::PointerUp:
                pointerPosition_ = raw.position;
                if (pointerHeld_) pointerUp_ = true;
                pointerHeld_ = false;
                break;
            case RawKind::PointerMove:
                pointerPosition_ = raw.position;
                break;
            case RawKind::KeyDown: {
                KeyState& k = keys_[Index(raw.key)];
                // A repeated key-down for a key already held raises no new down flag.
                if (!k.held) k.down = true;
                k.held = true;
                break;
            }
            case RawKind::KeyUp: {
                KeyState& k = keys_[Index(raw.key)];
                if (k.held) k.up = true;
                k.held = false;
                break;
            }
            case RawKind::FocusLost:
                focusLost_ = true;
                break;
            case RawKind::Stick:
                stick_ = {std::clamp(raw.position.x, -1.0f, 1.0f),
                          std::clamp(raw.position.y, -1.0f, 1.0f)};
                break;
        }
    }
    // Only the applied events leave the queue; the ones held back are first in line next frame.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
    // Unused binding slots hold None, and the lookups test them like any other key. A queued event
    // for None would otherwise press every button that has no alternative key.
    keys_[Index(KeyCode::None)] = {};

    // The mouse as one touch: it exists from the press to the frame of the release.
    touchActive_ = pointerHeld_ || pointerUp_;
    if (touchActive_) {
        const bool began = pointerDown_ || !wasHeld;
        touch_.fingerId = 0;
        touch_.position = pointerPosition_;
        // A touch starts with no movement, so the way the pointer travelled before the press does
        // not count as a drag.
        touch_.deltaPosition = began ? Vec2{} : pointerPosition_ - previousPosition_;
        // The release wins over the other phases, and the touch stays active for this one frame so
        // that Ended can be seen.
        if (pointerUp_) {
            touch_.phase = TouchPhase::Ended;
        } else if (began) {
            touch_.phase = TouchPhase::Began;
        } else {
            touch_.phase =
                touch_.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    } else {
        touch_ = {};
    }

    for (Axis& axis : axes_) {
        const float target = RawOf(axis.config);
        float& v = axis.value;
        if (target != 0) {
            // Without the snap, an axis at -0.5 would first have to ease back through 0 before it
            // followed the opposite key.
            if (axis.config.snap && v * target < 0) v = 0;
            const float step = axis.config.sensitivity * dt;
            // The fmin and fmax stop at the target: with sensitivity 3 and dt 0.1 the value goes
            // 0, 0.3, 0.6, 0.9, 1.
            v = target > v ? std::fmin(target, v + step) : std::fmax(target, v - step);
        } else {
            const float step = axis.config.gravity * dt;
            // Gravity stops at 0 rather than crossing it: 0.2 with a step of 0.3 gives 0, not
            // -0.1.
            v = v > 0 ? std::fmax(0.0f, v - step) : std::fmin(0.0f, v + step);
        }
    }
}

// Both keys of one side count once, and opposite sides cancel to 0, which makes Sample ease the
// axis back as if nothing were pressed.
float InputState::RawOf(const AxisConfig& a) const {
    float value = 0;
    if (GetKey(a.positive) || GetKey(a.altPositive)) value += 1;
    if (GetKey(a.negative) || GetKey(a.altNegative)) value -= 1;
    return value;
}

const InputState::Axis* InputState::FindAxis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.config.name == name) return &a;
    return nullptr;
}

float InputState::GetAxis(std::string_view name) const {
    const Axis* a = FindAxis(name);
    return a ? a->value : 0;
}

float InputState::GetAxisRaw(std::string_view name) const {
    const Axis* a = FindAxis(name);
    return a ? RawOf(a->config) : 0;
}

// A name may be bound more than once (three keys flap): any of its bindings counts.
bool InputState::AnyBinding(std::string_view name,
                            bool (InputState::*pressed)(KeyCode) const) const {
    for (const ButtonConfig& b : buttons_) {
        if (b.name == name && ((this->*pressed)(b.key) || (this->*pressed)(b.altKey))) return true;
    }
    return false;
}

bool InputState::GetButton(std::string_view name) const {
    return AnyBinding(name, &InputState::GetKey);
}

bool InputState::GetButtonDown(std::string_view name) const {
    return AnyBinding(name, &InputState::GetKeyDown);
}

bool InputState::GetButtonUp(std::string_view name) const {
    return AnyBinding(name, &InputState::GetKeyUp);
}

}  // namespace platform
