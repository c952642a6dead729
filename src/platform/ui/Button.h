#pragma once
// A UI button: a click (press and release on it) runs its bound calls.

#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiCall.h"

namespace platform {

class Button final : public Component, public PointerHandler {
  public:
    bool interactable = true;
    UiEvent onClick;

    void OnPointerClick(const PointerEvent&) override;
    // What a click does, for scripted input and tools.
    void Click();
};

}  // namespace platform
