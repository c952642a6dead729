#pragma once
// What the player is pressing this frame. Sources (SDL events, the scripted timeline) queue
// raw events at any time; the frame loop applies them once per frame in Sample, which yields
// the pressed-this-frame / held / released-this-frame view the game reads. The pointer is
// pressed or released at most once a frame, so a click quicker than a frame is still held for
// one. The mouse acts as one touch.

#include "platform/input/KeyCode.h"
#include "platform/math/Vec2.h"

#include <array>
#include <string>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// A named axis read from keys: -1 .. 1, eased by sensitivity (towards the keys) and gravity
// (back to 0), jumping through 0 when snap is set and the direction flips.
struct AxisConfig {
    std::string name;
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    float gravity = 3;
    float sensitivity = 3;
    bool snap = true;
};

struct ButtonConfig {
    std::string name;
    KeyCode key = KeyCode::None;
    KeyCode altKey = KeyCode::None;
};

// The axes and buttons a new project has: arrows and WASD, Space for "Jump", LeftShift for "Dash".
std::vector<AxisConfig> DefaultAxes();
std::vector<ButtonConfig> DefaultButtons();

class InputState {
  public:
    InputState();

    // Raw events from a source, applied at the next Sample.
    void QueuePointerDown(Vec2 position);
    void QueuePointerUp(Vec2 position);
    void QueuePointerMove(Vec2 position);
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    // Where a stick (a gamepad's, or a scripted one) is pushed: each axis -1 .. 1, held until
    // the next stick event.
    void QueueStick(Vec2 value);
    // The window lost the keyboard focus or was minimised.
    void QueueFocusLost();

    // Phase 1 of the frame: applies the queued events. dt eases the axes.
    void Sample(float dt);

    bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
    bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
    Vec2 mousePosition() const { return pointerPosition_; }
    int touchCount() const { return touchActive_ ? 1 : 0; }
    Touch GetTouch(int index) const { return index == 0 ? touch_ : Touch{}; }

    bool GetKey(KeyCode key) const { return keys_[Index(key)].held; }
    bool GetKeyDown(KeyCode key) const { return keys_[Index(key)].down; }
    bool GetKeyUp(KeyCode key) const { return keys_[Index(key)].up; }

    Vec2 stick() const { return stick_; }
    // The window lost its focus this frame: the game pauses.
    bool focusLost() const { return focusLost_; }

    // Unknown names read 0 / false.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    void Configure(std::vector<AxisConfig> axes, std::vector<ButtonConfig> buttons);
    // Forgets every press (a scene reset or a new test).
    void Reset();

  private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    enum class RawKind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Stick, FocusLost };
    struct Raw {
        RawKind kind;
        Vec2 position;
        KeyCode key;
    };
    struct Axis {
        AxisConfig config;
        float value = 0;
    };

    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    float RawOf(const AxisConfig& axis) const;
    const Axis* FindAxis(std::string_view name) const;
    bool AnyBinding(std::string_view name, bool (InputState::*pressed)(KeyCode) const) const;

    std::vector<Raw> queue_;
    std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys_{};
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vec2 pointerPosition_;
    Vec2 previousPosition_;
    bool touchActive_ = false;
    Touch touch_;
    Vec2 stick_;
    bool focusLost_ = false;
    std::vector<Axis> axes_;
    std::vector<ButtonConfig> buttons_;
};

}  // namespace platform
