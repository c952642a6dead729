#pragma once
// Scene-wide render settings the game changes at run time: the fog of the current level.

#include "platform/math/Rgba.h"

namespace platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool enabled = false;
    FogMode mode = FogMode::ExponentialSquared;
    Rgba color{0.5f, 0.5f, 0.5f, 1};
    float startDistance = 0;
    float endDistance = 300;
    float density = 0.01f;
};

class RenderSettings {
  public:
    static FogSettings& fog();
    static void Reset();
};

}  // namespace platform
