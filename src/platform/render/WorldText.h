#pragma once
// A text label placed in the 3D world (a counter over a machine, the stack count over the
// character). Data only: the front end draws it facing the camera; headless it keeps its state.

#include "platform/core/Component.h"
#include "platform/math/Rgba.h"

#include <string>
#include <utility>

namespace platform {

class WorldText final : public Component {
  public:
    std::string text;
    Rgba color = Rgba::White();
    // Height of a line in world units.
    float size = 0.5f;

    void onActivate() override;
    void onDeactivate() override;
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace platform
