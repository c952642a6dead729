/*
 * Recomputes each frame how many items share a trail point, from the current stack count, and
 * writes the result into the trail.
 */
#include "presentation/TrailGrowth.h"

#include "mechanics/SnakeWithRandomSphere.h"
#include "mechanics/StackManager.h"
#include "platform/content/TypeRegistry.h"

#include <algorithm>

namespace game {

using namespace platform;

// With perPoint 4 and 20 items, a count of 50 gives (80 + 49) / 50 = 2, and 80 or more gives 1. Up
// to 20 the trail's own number stands.
int32_t TrailGrowth::ItemsPerPoint(int32_t count, int32_t perPoint, int32_t items) {
    if (perPoint <= 1 || count <= items || items <= 0) return std::max(perPoint, 1);
    // Rounded up, so the trail lengthens by whole steps and never past one item a point.
    const int64_t spread = (int64_t{perPoint} * items + count - 1) / count;
    return static_cast<int32_t>(std::clamp<int64_t>(spread, 1, perPoint));
}

// Read once, before onFrame starts overwriting sphereAmount; reading it later would take a reduced
// value for the setting.
void TrailGrowth::onFirstFrame() {
    if (const SnakeWithRandomSphere* s = snake.get()) perPoint_ = s->sphereAmount;
}

void TrailGrowth::onFrame() {
    SnakeWithRandomSphere* s = snake.get();
    const StackManager* stack = StackManager::Instance.get();
    if (!s || !stack || perPoint_ <= 0) return;
    s->sphereAmount =
        ItemsPerPoint(stack->currentStackAmount, perPoint_, static_cast<int32_t>(s->_beans.size()));
}

SKIPPERHOP_COMPONENT(TrailGrowth, "TrailGrowth") {
    t.Field("snake", &TrailGrowth::snake).Doc("the trail it grows as the stack does");
}

}  // namespace game
