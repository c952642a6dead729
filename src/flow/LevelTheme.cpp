/*
 * Registers the theme's editable fields with their descriptions, and one rule that ties the two
 * fog distances together.
 */
#include "flow/LevelTheme.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_DATA_ASSET(LevelTheme, "LevelTheme") {
    t.Field("title", &LevelTheme::title)
        .Doc("what designers call the theme: \"Meadow\", \"Desert\", \"Dusk\"");
    t.Field("groundColor", &LevelTheme::groundColor).Doc("colour of the ground under the level");
    t.Field("skyHorizon", &LevelTheme::skyHorizon).Doc("the sky's colour at the horizon");
    t.Field("skyZenith", &LevelTheme::skyZenith).Doc("the sky's colour straight up");
    t.Field("fogColor", &LevelTheme::fogColor).Doc("the fog's colour");
    t.Field("fogStartDistance", &LevelTheme::fogStartDistance)
        .Doc("where the fog begins, in units from the camera");
    t.Field("fogEndDistance", &LevelTheme::fogEndDistance)
        .Doc("where the fog hides everything, in units from the camera");
    // The start must be 0 or more and the end strictly greater: the defaults 30 and 160 meet this,
    // 30 and 30 do not. Linear fog thickens over the span between them, so equal distances would
    // leave it no span.
    t.Rule("fogEndDistance", [](const LevelTheme& l) -> std::string {
        return l.fogStartDistance >= 0 && l.fogEndDistance > l.fogStartDistance
                   ? ""
                   : "the fog ends past where it starts, and starts at 0 or further";
    });
}

}  // namespace game
