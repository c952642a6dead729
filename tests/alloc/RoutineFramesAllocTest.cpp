/*
 * Starts a two-wait coroutine in every frame, so a new one begins while an earlier one may still
 * be suspended, and expects no allocation once the first ten frames have passed.
 */
#include "alloc/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::AllocationScope;

namespace {

class Pulser : public Component {
  public:
    int pulses = 0;
    Routine Pulse() {
        ++pulses;
        co_await WaitForNextFrame();
        co_await WaitForEndOfFrame();
    }
    void onFrame() override { StartRoutine(Pulse()); }
};

}  // namespace

TEST(RoutineFrames, RoutinesStartedEveryFrameReuseTheFramesOfFinishedOnes) {
    testing_support::TestWorld tw;
    Pulser& pulser = tw.Add<Pulser>("pulser");
    tw.Step(10);  // the frames in flight and the scheduler's queues reach their size

    AllocationScope scope;
    tw.Step(100);
    EXPECT_EQ(scope.count(), 0u);
    // One start per frame: 10 + 100.
    EXPECT_EQ(pulser.pulses, 110);
}
