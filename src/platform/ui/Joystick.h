#pragma once
// An on-screen stick: a ring (background) with a handle inside it. Pressing or dragging on
// the stick's rectangle reads the pointer's offset from the ring's centre as an input of
// length up to 1 (nothing inside the dead zone), optionally on one axis only, and moves the
// handle with it; releasing returns both to the centre. While no finger holds it, it reads
// the input state's stick (a gamepad, or a scripted timeline's "stick"). A base: content places
// the variants that override the virtual steps (FloatingJoystick).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Canvas;
class RectTransform;

class Joystick : public Component, public PointerHandler {
  public:
    enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

    ~Joystick() override = 0;

    // How far the handle travels, as a share of the ring's half size.
    float handleRange = 1;
    // Inputs no longer than this read as none.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    // A snapped axis reads -1, 0 or 1.
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    void onFirstFrame() override { Start(); }

    // In [-1, 1].
    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The finger's input while one holds the stick, else the input state's stick; no longer
    // than 1 and restricted to the stick's axes.
    Vec2 input() const;

    void OnDrag(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  protected:
    virtual void Start();
    // Dead zone and limiting to length 1.
    virtual void HandleInput(float magnitude, Vec2 normalised);
    // The ring position (anchored position of the background) that puts the ring's centre
    // under a screen point.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screenPoint) const;

  private:
    float SnapFloat(Vec2 input, float value, AxisOptions snapAxis) const;
    Vec2 RingHalfSize() const;
    float ScaleFactor() const;

    Ref<Canvas> canvas_;
    Vec2 input_;
    bool held_ = false;  // a finger is on the stick
};

}  // namespace platform
