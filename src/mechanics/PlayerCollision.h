#pragma once
// On the character: touching anything on a stack-down layer spills an item and costs one
// from the stack (again every 0.2 s while the touch lasts); touching a finish layer wins.

#include "platform/content/LayerMask.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class GameObject;
}

namespace game {

class GameManager;
class StackManager;

class PlayerCollision final : public platform::Component {
  public:
    platform::LayerMask metaLayer;
    platform::LayerMask stackDownLayer;

    void onFirstFrame() override;
    void onContactBegin(platform::Collision& collision) override;
    void onOverlapBegin(platform::Collider& other) override;
    void onContactStay(platform::Collision& collision) override;
    void onOverlapStay(platform::Collider& other) override;

  private:
    void ContactTest(const platform::GameObject& touched);
    void StayTest(const platform::GameObject& touched);
    void Meta();
    // The design hands over where the touched object was; the spill happens at the
    // character all the same.
    void Fail(platform::Vec3 hitPosition);

    platform::Ref<GameManager> game;
    platform::Ref<StackManager> _stackManager;
    float collisionTimer = 0;
};

}  // namespace game
