#include "platform/render/WorldText.h"

#include "platform/content/TypeRegistry.h"

namespace platform {

SKIPPERHOP_COMPONENT(WorldText, "WorldText") {
    t.Field("text", &WorldText::text);
    t.Field("color", &WorldText::color);
    t.Field("size", &WorldText::size).AtLeast(0);
}

}  // namespace platform
