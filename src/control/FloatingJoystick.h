#pragma once
// An on-screen stick for touch screens whose ring stays hidden until a finger lands on the
// stick's area; the ring then appears under the finger and follows nothing but the drag.
// Lifting the finger, or the end of a level, hides it again with the readings at 0.

#include "platform/ui/Joystick.h"

namespace game {

class FloatingJoystick final : public platform::Joystick {
  public:
    void onActivate() override;
    void onDeactivate() override;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;

    void LevelEnd();

  protected:
    void Start() override;

  private:
    void ShowRing(bool shown);
};

}  // namespace game
