#pragma once
// One entry of the level catalogue: the level's template, its theme, its fog (the theme's fog
// when it names a theme) and its music (none: the scene's default loop).

#include "flow/LevelTheme.h"
#include "platform/content/AssetTypes.h"
#include "platform/content/DataAsset.h"
#include "platform/content/Template.h"

namespace game {

class ScriptableLevelPrefabs final : public platform::DataAsset {
  public:
    platform::AssetRef<platform::Material> skybox;
    platform::AssetRef<platform::Template> levelPrefab;
    platform::AssetRef<LevelTheme> theme;
    bool fog = false;
    platform::Rgba fogColor{1, 1, 1, 1};
    int32_t fogStartDistance = 200;
    int32_t fogEndDistance = 2000;
    platform::AssetRef<platform::AudioClip> music;
};

}  // namespace game
