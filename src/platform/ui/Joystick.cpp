/*
 * Turns a finger's position on the ring into a direction, and falls back to the input state's
 * stick while no finger holds it. A press marks the stick as held and is then handled as a drag,
 * which measures the offset from the ring's centre, shapes it and moves the handle. Horizontal and
 * Vertical read the result through input and snap it if asked. The stored input is used only while
 * the stick is held.
 */
#include "platform/ui/Joystick.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform {

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
Joystick::~Joystick() = default;

void Joystick::Start() {
    canvas_ = gameObject().GetComponentInParent<Canvas>();
    for (RectTransform* rt : {background.get(), handle.get()}) {
        if (!rt) continue;
        rt->pivot = {0.5f, 0.5f};
    }
    if (RectTransform* h = handle.get()) {
        // With its anchors and pivot centred, an anchored position of zero rests the handle in the
        // middle of its parent; release relies on this.
        h->anchorMin = h->anchorMax = {0.5f, 0.5f};
        h->anchoredPosition = {};
    }
}

float Joystick::ScaleFactor() const {
    const Canvas* c = canvas_.get();
    return c ? c->scaleFactor() : 1;
}

Vec2 Joystick::RingHalfSize() const {
    const RectTransform* ring = background.get();
    return ring ? ring->sizeDelta * 0.5f : Vec2{};
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    // Must be set before OnDrag, which ignores events while the stick is not held.
    held_ = true;
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    // A stick let go by force (the end of a level) ignores the finger still dragging on it.
    if (!held_) return;
    const RectTransform* ring = background.get();
    Rect r;
    const Vec2 half = RingHalfSize();
    // A ring that cannot be measured leaves the last input as it was, and the size test prevents a
    // division by zero.
    if (!ring || !ring->ScreenRect(r) || half.x <= 0 || half.y <= 0) return;
    const float scale = ScaleFactor();
    const Vec2 offset = e.position - r.center();
    // The offset is in pixels and the half size in canvas units, hence the scale: with a half size
    // of 100 and a scale of 0.5, an offset of 25 pixels reads as 0.5.
    input_ = {offset.x / (half.x * scale), offset.y / (half.y * scale)};
    // The unused axis is dropped before measuring, so sideways movement on it neither passes the
    // dead zone nor shortens the other axis.
    if (axisOptions == AxisOptions::Horizontal) input_.y = 0;
    if (axisOptions == AxisOptions::Vertical) input_.x = 0;
    const float magnitude = input_.Magnitude();
    // HandleInput edits input_ in place, so the handle is placed afterwards from the shaped value
    // and not from the raw offset.
    HandleInput(magnitude, magnitude > 0 ? input_ / magnitude : Vec2{});
    if (RectTransform* h = handle.get())
        h->anchoredPosition = {input_.x * half.x * handleRange, input_.y * half.y * handleRange};
}

void Joystick::HandleInput(float magnitude, Vec2 normalised) {
    if (magnitude > deadZone) {
        // An input of (3, 4) has length 5 and becomes (0.6, 0.8); shorter inputs keep their
        // length.
        if (magnitude > 1) input_ = normalised;
    } else {
        input_ = {};
    }
}

void Joystick::OnPointerUp(const PointerEvent&) {
    held_ = false;
    input_ = {};
    if (RectTransform* h = handle.get()) h->anchoredPosition = {};
}

Vec2 Joystick::input() const {
    if (held_) return input_;
    // HandleInput shapes only the finger's input, so the axis limit, dead zone and length cap are
    // applied again here.
    Vec2 v = Input::stick();
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    const float length = v.Magnitude();
    if (length <= deadZone) return {};
    return length > 1 ? v / length : v;
}

float Joystick::SnapFloat(Vec2 input, float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    if (axisOptions == AxisOptions::Both) {
        // Within 22.5 degrees of the other axis the snapped axis reads 0.
        const float angle = std::atan2(std::fabs(input.x), std::fabs(input.y)) * Mathf::kRad2Deg;
        const float fromOther = snapAxis == AxisOptions::Horizontal ? angle : 90 - angle;
        if (fromOther < 22.5f) return 0;
    }
    return value > 0 ? 1.0f : -1.0f;
}

float Joystick::Horizontal() const {
    const Vec2 v = input();
    return snapX ? SnapFloat(v, v.x, AxisOptions::Horizontal) : v.x;
}

float Joystick::Vertical() const {
    const Vec2 v = input();
    return snapY ? SnapFloat(v, v.y, AxisOptions::Vertical) : v.y;
}

Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screenPoint) const {
    const RectTransform* ring = background.get();
    Rect r;
    if (!ring || !ring->ScreenRect(r)) return {};
    const Vec2 own = ring->anchoredPosition;
    // Moving the anchored position moves the ring's centre by as much, in canvas units.
    return own + (screenPoint - r.center()) / ScaleFactor();
}

SKIPPERHOP_COMPONENT(Joystick, "Joystick") {
    t.Field("handleRange", &Joystick::handleRange)
        .Doc("how far the handle travels, as a share of the ring's half size")
        .InRange(0, 1);
    t.Field("deadZone", &Joystick::deadZone)
        .Doc("inputs no longer than this, as a share of the range, read as none")
        .InRange(0, 1);
    t.Field("axisOptions", &Joystick::axisOptions, {"Both", "Horizontal", "Vertical"})
        .Doc("which axes the stick reads: both, or only one");
    t.Field("snapX", &Joystick::snapX).Doc("the horizontal axis reads only -1, 0 or 1");
    t.Field("snapY", &Joystick::snapY).Doc("the vertical axis reads only -1, 0 or 1");
    t.Field("background", &Joystick::background)
        .Doc("the ring, which jumps to where a finger first presses");
    t.Field("handle", &Joystick::handle).Doc("the knob that follows the finger inside the ring");
}

}  // namespace platform
