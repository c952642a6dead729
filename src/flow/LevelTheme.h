#pragma once
// A level's look, shared by the catalogue entries that name it: the ground's colour, the sky's
// gradient from the horizon up, and the fog. The level's own ground and props are drawn with
// the theme's materials; the fog is applied as the level is built, and the renderer can read
// the rest from the level being played (LevelPrefabs::Instance->theme()).

#include "platform/content/DataAsset.h"
#include "platform/math/Rgba.h"

#include <string>

namespace game {

class LevelTheme final : public platform::DataAsset {
  public:
    std::string title;  // what designers call it: "Meadow", "Desert", "Dusk"
    platform::Rgba groundColor{0.45f, 0.7f, 0.35f, 1};
    platform::Rgba skyHorizon{0.74f, 0.88f, 0.98f, 1};
    platform::Rgba skyZenith{0.35f, 0.6f, 0.95f, 1};
    platform::Rgba fogColor{0.75f, 0.85f, 1, 1};
    float fogStartDistance = 30;
    float fogEndDistance = 160;
};

}  // namespace game
