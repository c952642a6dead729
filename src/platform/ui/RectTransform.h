#pragma once
// The 2D layout of a UI element inside its parent's rectangle: anchors (fractions of the
// parent), a pivot, a size added to the anchored span, and an offset of the pivot. The
// object's local scale shrinks or grows the element about its pivot.

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace platform {

class Canvas;

struct Rect {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition;

    // The element's rectangle in screen pixels, or nothing when it is not under a Canvas.
    bool ScreenRect(Rect& out) const;
    Canvas* canvas() const;
};

}  // namespace platform
