#include "game/GameTypes.h"

namespace game {

// One line per type; its table sits next to the class, in the class's .cpp.
void RegisterTypes(platform::TypeRegistry& registry) {
    platform::RegisterBuiltinComponents(registry);
    // Game flow.
    SKIPPERHOP_REGISTER(registry, GameManager);
    SKIPPERHOP_REGISTER(registry, Player);
    SKIPPERHOP_REGISTER(registry, ConfigButton);
    SKIPPERHOP_REGISTER(registry, Configbtn);
    SKIPPERHOP_REGISTER(registry, ScriptableLevelPrefabs);
    SKIPPERHOP_REGISTER(registry, LevelPrefabs);
    // Presentation.
    SKIPPERHOP_REGISTER(registry, TapToPlay);
    SKIPPERHOP_REGISTER(registry, SoundButton);
    SKIPPERHOP_REGISTER(registry, PlayOnMouseUp);
    SKIPPERHOP_REGISTER(registry, Video);
}

}  // namespace game
