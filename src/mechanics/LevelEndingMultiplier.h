#pragma once
// One step of the level-end staircase, labelled with its coin multiplier. Landing on it from
// above offers the multiplier to the game manager; at the end of that frame the step whose
// multiplier became the level's wins the level and blinks.

#include "platform/content/AssetTypes.h"
#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/Statics.h"

#include <cstdint>

namespace platform {
class GameObject;
class MeshRenderer;
class WorldText;
}  // namespace platform

namespace game {

class LevelEndingMultiplier final : public platform::Component {
  public:
    platform::Ref<platform::GameObject> collectible;
    platform::Ref<platform::MeshRenderer> mesh;
    platform::AssetRef<platform::Material> white;
    int32_t multiplyAmount = 0;
    platform::Ref<platform::WorldText> multiplierLabel;
    platform::LayerMask playerLayer;

    void onContactBegin(platform::Collision& collision) override;

    void SetUp(bool activateCollectible);
    void Collision();

    // The step has been claimed (never cleared).
    bool claimed() const { return blink; }

  private:
    platform::Routine BlinkColor();

    platform::AssetRef<platform::Material> mat;
    bool blink = false;

    // The highest multiplier claimed in the frame claims were last made in.
    static inline int64_t claimFrame_ = -1;
    static inline int32_t bestClaim_ = 0;
    static inline platform::StaticReset reset_{[] {
        claimFrame_ = -1;
        bestClaim_ = 0;
    }};
};

}  // namespace game
