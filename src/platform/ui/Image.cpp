/*
 * Limits the fill amount set through code and lists the fields that content may set.
 */
#include "platform/ui/Image.h"

#include "platform/content/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace platform {

// Stores 1.3 as 1 and -0.2 as 0.
void Image::SetFillAmount(float amount) {
    fillAmount = Mathf::Clamp01(amount);
}

SKIPPERHOP_COMPONENT(Image, "Image") {
    t.Field("color", &Image::color);
    t.Field("raycastTarget", &Image::raycastTarget);
    t.Field("sprite", &Image::sprite);
    t.Field("filled", &Image::filled);
    // The names follow the order of the FillMethod enumerators.
    t.Field("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"});
    t.Field("fillAmount", &Image::fillAmount).InRange(0, 1);
}

}  // namespace platform
