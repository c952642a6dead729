/*
 * Registers the marker as a component type; its rule answers an empty reason with a message and
 * any other text with an empty string.
 */
#include "mechanics/HiddenOnPurpose.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_COMPONENT(HiddenOnPurpose, "HiddenOnPurpose") {
    t.Field("reason", &HiddenOnPurpose::reason)
        .Doc("why the player is not meant to see it (a fall zone below the track, say)");
    t.Rule("reason", [](const HiddenOnPurpose& h) -> std::string {
        return h.reason.empty() ? "say why the player is not meant to see it" : "";
    });
}

}  // namespace game
