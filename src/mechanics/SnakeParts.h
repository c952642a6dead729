#pragma once
// A chain stretched from a first object toward a target (an arm reaching for a hand): the
// first member is pinned, the others ease toward even spacing and face the member before.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class SnakeParts final : public platform::Component {
  public:
    platform::Ref<platform::Transform> playerMovement;
    platform::Ref<platform::GameObject> targetPart;
    platform::Ref<platform::GameObject> firstPart;
    float minDistance = 0;
    std::vector<platform::Ref<platform::GameObject>> _allBodyParts;
    float followSpeed = 0;
    float lastBoneSpeed = 0;
    platform::Vec3 offset{0, 0, 0.6f};
    platform::Ref<platform::GameObject> allParts;
    float armShrinkSpeed = 0;

    void onCreate() override;
    void onFrame() override;

  private:
    void SetPos(platform::GameObject& currentBody, platform::GameObject& prevBody, bool isLast);

    // Kept with the game's fields; the arm moves at its own speeds.
    [[maybe_unused]] float speed = 0;
    platform::Vec3 direction;
    int32_t amount = 0;
    float ease_ = 0;
};

}  // namespace game
