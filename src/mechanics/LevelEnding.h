#pragma once
// Builds the level-end staircase under its own transform when the level is loaded: `amount`
// coloured steps, each on top of and in front of the one before, with jittered multipliers,
// closed by a wall 100 units tall. The C key rebuilds it (a development shortcut).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <vector>

namespace platform {
class Transform;
}

namespace game {

class LevelEndingMultiplier;

class LevelEnding final : public platform::Component {
  public:
    static inline platform::Ref<LevelEnding> Instance;  // reads absent once destroyed

    // Set by designers.
    float _hueShiftSpeed = 0.2f;
    float _saturation = 1;
    float _value = 1;
    platform::Ref<LevelEndingMultiplier> levelEndingMultiplier;
    float minScaleY = 0;
    float maxScaleY = 0;
    float minScaleZ = 0;
    float maxScaleZ = 0;
    int32_t amount = 50;

    void onCreate() override;
    // A destroyed instance is no instance: the next one of its kind can take the place.
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void onFirstFrame() override;
    void onFrame() override;

    // The steps built, in order: `amount` ordinary steps, then the wall.
    const std::vector<platform::Ref<LevelEndingMultiplier>>& steps() const { return multipls; }
    const std::vector<platform::Rgba>& colors() const { return allColors; }

  private:
    platform::Rgba ShiftHueBy(platform::Rgba color, float by) const;
    void MakeColors();
    void Build();

    platform::Rgba currentColor{0, 0, 0, 0};
    std::vector<platform::Rgba> allColors;
    platform::Ref<platform::Transform> lastPart;
    std::vector<platform::Ref<LevelEndingMultiplier>> multipls;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
