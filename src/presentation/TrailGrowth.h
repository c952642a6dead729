#pragma once
// Keeps the stack's trail growing with the stack after every item is already shown: past that
// count the trail's items spread over more of its points (fewer to each), so a stack of four
// times the items shown trails four times as long.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace game {

class SnakeWithRandomSphere;

class TrailGrowth final : public platform::Component {
  public:
    platform::Ref<SnakeWithRandomSphere> snake;

    void onFirstFrame() override;
    void onFrame() override;

    // Items to each trail point for a stack of count, given the trail's own number and its
    // item count.
    static int32_t ItemsPerPoint(int32_t count, int32_t perPoint, int32_t items);

  private:
    int32_t perPoint_ = 0;  // the trail's own setting
};

}  // namespace game
