/*
 * Works out how many screen pixels one canvas unit covers and, from that, how large the screen is
 * in canvas units.
 */
#include "platform/ui/Canvas.h"

#include "platform/content/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace platform {

float Canvas::scaleFactor() const {
    // Without a usable reference there is no ratio to take, so one unit is one pixel.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float byWidth = Mathf::Log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float byHeight =
        Mathf::Log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // Blending logarithms treats doubling and halving alike: ratios of 2 and 0.5 give 1 and -1,
    // halfway is 0, and the scale is 1, where a plain average would give 1.25.
    return Mathf::Exp2(Mathf::Lerp(byWidth, byHeight, matchWidthOrHeight));
}

Vec2 Canvas::size() const {
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale,
            static_cast<float>(Screen::height()) / scale};
}

SKIPPERHOP_COMPONENT(Canvas, "Canvas") {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Doc("the screen size the layout is made for, in pixels")
        .Above(Vec2::Zero());
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Doc("scale with the screen's width (0), its height (1) or between")
        .InRange(0, 1);
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Doc("canvases with a higher order are drawn over and take taps first");
}

}  // namespace platform
