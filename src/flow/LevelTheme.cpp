#include "flow/LevelTheme.h"

#include "platform/content/TypeRegistry.h"

namespace game {

SKIPPERHOP_DATA_ASSET(LevelTheme, "LevelTheme") {
    t.Field("title", &LevelTheme::title);
    t.Field("groundColor", &LevelTheme::groundColor);
    t.Field("skyHorizon", &LevelTheme::skyHorizon);
    t.Field("skyZenith", &LevelTheme::skyZenith);
    t.Field("fogColor", &LevelTheme::fogColor);
    t.Field("fogStartDistance", &LevelTheme::fogStartDistance);
    t.Field("fogEndDistance", &LevelTheme::fogEndDistance);
    t.Rule("fogEndDistance", [](const LevelTheme& l) -> std::string {
        return l.fogStartDistance >= 0 && l.fogEndDistance > l.fogStartDistance
                   ? ""
                   : "the fog ends past where it starts, and starts at 0 or further";
    });
}

}  // namespace game
