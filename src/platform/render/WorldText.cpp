/*
 * Keeps the label in its world's text list while it is active and registers its fields; the list
 * points at the component, so a changed text needs no new Join.
 */
#include "platform/render/WorldText.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/OutputLists.h"

namespace platform {

void WorldText::onActivate() {
    OutputLists::Of(gameObject().world()).texts.Join(*this);
}

void WorldText::onDeactivate() {
    OutputLists::Of(gameObject().world()).texts.Leave(*this);
}

SKIPPERHOP_COMPONENT(WorldText, "WorldText") {
    t.Field("text", &WorldText::text).Doc("what the label says");
    t.Field("color", &WorldText::color).Doc("the label's colour");
    t.Field("size", &WorldText::size).Doc("height of its letters, in units").AtLeast(0);
}

}  // namespace platform
