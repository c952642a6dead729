#pragma once
// Something drawn on a UI page (an image or a text). Graphics that are raycast targets are
// what the event system's ray cast finds under a screen point.

#include "platform/core/Component.h"
#include "platform/math/Rgba.h"

namespace platform {

class Graphic : public Component {
  public:
    Rgba color = Rgba::White();
    bool raycastTarget = true;
};

}  // namespace platform
