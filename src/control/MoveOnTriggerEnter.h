#pragma once
// Hidden objects revealed by the character: at the start every object of m_objects is
// hidden; the first time the character (tagged "Player") enters, each is shown and glides to
// its own target, closing deltaTime × 10 of the gap every frame until it is within about a
// third of a unit. Once per life.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <vector>

namespace game {

class MoveOnTriggerEnter final : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Transform>> m_objects;
    std::vector<platform::Ref<platform::Transform>> targets;

    void onFirstFrame() override;
    void onOverlapBegin(platform::Collider& other) override;

    bool hasStarted() const { return started; }

  private:
    platform::Routine MoveToTarget(platform::Ref<platform::Transform> go,
                                   platform::Ref<platform::Transform> t);

    float speed = 10;
    bool started = false;
};

}  // namespace game
