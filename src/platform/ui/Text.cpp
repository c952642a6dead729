/*
 * Registers the label's fields, including those inherited from Graphic.
 */
#include "platform/ui/Text.h"

#include "platform/content/TypeRegistry.h"

namespace platform {

SKIPPERHOP_COMPONENT(Text, "Text") {
    t.Field("text", &Text::text).Doc("what the label says");
    t.Field("color", &Text::color).Doc("the letters' colour");
    // Off by default for a label, unlike other graphics, so a caption lets taps through to what is
    // behind.
    t.Field("raycastTarget", &Text::raycastTarget)
        .Doc("taps on it are caught here rather than passing to what is behind");
    t.Field("fontSize", &Text::fontSize).Doc("height of the letters, in canvas pixels").Above(0);
    t.Field("alignment", &Text::alignment, {"Left", "Center", "Right"})
        .Doc("where the lines sit in the label's rectangle");
    t.Field("font", &Text::font).Doc("the font; without one the game's default");
}

}  // namespace platform
