#pragma once
// A UI on/off switch: a click flips it and runs its bound calls; its graphic shows while on.

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiCall.h"

namespace platform {

class GameObject;

class Toggle final : public Component, public PointerHandler {
  public:
    bool interactable = true;
    bool isOn = true;
    // Shown while on (the check mark); may be absent.
    Ref<GameObject> graphic;
    UiEvent onValueChanged;

    void onActivate() override { ShowGraphic(); }
    void OnPointerClick(const PointerEvent&) override;
    // Sets the state; runs the bound calls only when it changes.
    void SetIsOn(bool on);
    // Sets the state without running anything (how code sets it up).
    void SetIsOnWithoutNotify(bool on);

  private:
    void ShowGraphic();
};

}  // namespace platform
