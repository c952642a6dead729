#pragma once
// The root of a screen-space UI page tree. Its children are laid out in canvas units: the
// reference resolution scaled to the screen, matching width and height half and half.

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace platform {

class Canvas final : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the screen's width, 1 its height; values between blend the two.
    float matchWidthOrHeight = 0.5f;
    // Canvases with a higher order are drawn above and hit first.
    int sortingOrder = 0;

    // Canvas units to screen pixels.
    float scaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
};

}  // namespace platform
