#pragma once
// A dispenser machine the character pays its way through: while the character presses
// against it, it takes one stack item per frame, counts its health down, spills a loose item
// and bumps; at zero health it disappears.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace platform {
class Transform;
class WorldText;
}  // namespace platform

namespace game {

class GameManager;
class StackManager;

class TindlMachine final : public platform::Component {
  public:
    platform::Ref<platform::Transform> tindlSpawnPosition;
    platform::Ref<platform::WorldText> healthText;
    int32_t health = 0;
    platform::LayerMask playerLayer;

    void onFirstFrame() override;
    void onEditorValidate() override;
    void onContactBegin(platform::Collision& collision) override;
    void onContactEnd(platform::Collision& collision) override;

    bool isHitting() const { return hitting; }
    bool isBumping() const { return bumping; }

  private:
    platform::Routine HitMachine();
    platform::Routine Bump();
    void DestroyMachine();
    void SetHealthText();

    platform::Ref<StackManager> _stackManager;
    platform::Ref<GameManager> game;
    platform::Vec3 startScale{1, 1, 1};
    bool hitting = false;
    bool bumping = false;
    platform::RoutineHandle hitRoutine_;
};

}  // namespace game
