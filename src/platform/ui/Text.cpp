/*
 * Lists the fields that content may set on a text label.
 */
#include "platform/ui/Text.h"

#include "platform/content/TypeRegistry.h"

namespace platform {

SKIPPERHOP_COMPONENT(Text, "Text") {
    t.Field("text", &Text::text);
    t.Field("color", &Text::color);
    // Off by default for text, so labels let the pointer through to what lies behind.
    t.Field("raycastTarget", &Text::raycastTarget);
    t.Field("fontSize", &Text::fontSize).Above(0);
    t.Field("alignment", &Text::alignment, {"Left", "Center", "Right"});
    t.Field("font", &Text::font);
}

}  // namespace platform
