/*
 * Limits the fill set from code and registers the image's fields, including the colour and raycast
 * flag inherited from Graphic.
 */
#include "platform/ui/Image.h"

#include "platform/content/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace platform {

// Callers can pass a raw ratio: 1.2 is stored as 1 and -0.1 as 0.
void Image::SetFillAmount(float amount) {
    fillAmount = Mathf::Clamp01(amount);
}

SKIPPERHOP_COMPONENT(Image, "Image") {
    t.Field("color", &Image::color).Doc("the tint the sprite is drawn with");
    t.Field("raycastTarget", &Image::raycastTarget)
        .Doc("taps on it are caught here rather than passing to what is behind");
    t.Field("sprite", &Image::sprite)
        .Doc("the picture; without one a plain rectangle of the colour");
    t.Field("filled", &Image::filled).Doc("drawn only in part, by fillAmount (a progress bar)");
    // The names stand in the order of the FillMethod enumerators; keep the two lists in step.
    t.Field("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"})
        .Doc("how a filled image fills: left to right, bottom to top or round");
    t.Field("fillAmount", &Image::fillAmount)
        .Doc("how much of a filled image shows, 0 to 1")
        .InRange(0, 1);
}

}  // namespace platform
