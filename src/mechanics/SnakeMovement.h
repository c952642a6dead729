#pragma once
// A chain of objects that follows a leader in rows of three, each row a little further back,
// easing toward its place every frame and turning to face along the chain.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class SnakeMovement final : public platform::Component {
  public:
    platform::Ref<platform::Transform> playerMovement;
    platform::Ref<platform::GameObject> firstPart;
    float minDistance = 0;
    std::vector<platform::Ref<platform::GameObject>> _allBodyParts;
    float followSpeed = 0;
    platform::Vec3 offset{0, 0, 0.6f};
    platform::Vec3 minOffset;
    platform::Vec3 maxOffset;
    bool fixY = false;

    void onFrame() override;

  private:
    // False when either object is gone; the chain is then cleaned and nothing moves.
    bool SetPos(platform::GameObject* currentBody, platform::GameObject* prevBody, bool isLast,
                int n);
    void DropMissingMembers();

    platform::Vec3 newPos;
    float ease_ = 0;
};

}  // namespace game
