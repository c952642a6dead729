#pragma once
// Owns the player's stack count: gates, machines and crashes change it one unit at a time
// through StackUp and StackDown, it is shown on a world label and as trail items switched on
// and off, and an empty stack loses the level.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class WorldText;
}  // namespace platform

namespace game {

class GameManager;
class SnakeWithRandomSphere;

class StackManager final : public platform::Component {
  public:
    static inline platform::Ref<StackManager> Instance;  // reads absent once destroyed

    platform::Ref<platform::WorldText> stackText;
    std::vector<platform::Ref<platform::GameObject>> stackList;
    platform::Ref<SnakeWithRandomSphere> snake;
    int32_t currentStackAmount = 0;
    int32_t startStack = 1;

    void onCreate() override;
    // A destroyed instance is no instance: the next one of its kind can take the place.
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void onFirstFrame() override;
    void onActivate() override;
    void onDeactivate() override;

    void StackUp(int amount);
    void StackDown(int amount);
    void DisableAll();

    // Whether stackList has been built (at the first frame or the first preparation).
    bool stackListBuilt() const { return stackListBuilt_; }

  private:
    void SetText();
    void Prepare();
    void BuildStackList();
    void SetSlotActive(int32_t slot, bool active);

    platform::Ref<GameManager> game;
    bool stackListBuilt_ = false;
    bool fullReported_ = false;  // "Maximum Stack Reached" written since the last Prepare

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
