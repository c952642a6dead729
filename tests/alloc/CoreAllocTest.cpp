/*
 * Checks that the core frame loop makes no heap allocation once warmed up. The first test proves
 * that the counter sees one new. The second fills a world with frame callbacks, event listeners
 * and endless coroutines; a raiser fires the file-wide event once a frame, so the hundred
 * listeners hear it in step with the frame count.
 */
#include "alloc/AllocationCounter.h"
#include "platform/core/Event.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::AllocationScope;
using testing_support::TestWorld;

namespace {

Event g_tick{"Test.OnTick"};

class Busy : public Component {
  public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

class Listener : public Component {
  public:
    int heard = 0;
    void onActivate() override { g_tick.Add<&Listener::Hear>(this); }
    void onDeactivate() override { g_tick.Remove<&Listener::Hear>(this); }
    void Hear() { ++heard; }
};

class Waiter : public Component {
  public:
    int resumes = 0;
    Routine Frames() {
        for (;;) {
            co_await WaitForNextFrame();
            ++resumes;
        }
    }
    Routine Seconds(WaitForSeconds wait) {
        for (;;) {
            co_await wait;
            ++resumes;
        }
    }
};

class Raiser : public Component {
  public:
    void onFrame() override { g_tick.Raise(); }
};

}  // namespace

TEST(CoreAllocation, TheCounterCounts) {
    AllocationScope scope;
    auto* p = new int(3);
    asm volatile("" : : "g"(p) : "memory");  // keep the pair from being optimised away
    delete p;
    EXPECT_EQ(scope.count(), 1u);
}

TEST(CoreAllocation, SteadyStateFrameAllocatesNothing) {
    TestWorld tw;
    Busy* busy = nullptr;
    for (int i = 0; i < 1000; ++i) busy = &tw.Add<Busy>("busy");
    Listener* listener = nullptr;
    for (int i = 0; i < 100; ++i) listener = &tw.Add<Listener>("listener");
    for (int i = 0; i < 1000; ++i) {
        Waiter& w = tw.Add<Waiter>("waiter");
        // Even waiters resume every frame, odd ones after 0 to 0.3 seconds: i = 9 gives 9 % 7 = 2,
        // a wait of 0.1. Both queues stay busy.
        if (i % 2 == 0)
            w.StartRoutine(w.Frames());
        else
            w.StartRoutine(w.Seconds(WaitForSeconds(0.05f * static_cast<float>(i % 7))));
    }
    tw.Add<Raiser>("raiser");
    tw.Step(120);  // warm up: lists, queues and buffers reach their size

    AllocationScope scope;
    tw.Step(60);
    EXPECT_EQ(scope.count(), 0u);
    // 120 warm-up frames and 60 measured ones make 180.
    EXPECT_EQ(listener->heard, 180);
    EXPECT_EQ(busy->frames, 180);
    EXPECT_EQ(g_tick.subscriberCount(), 100u);
    // The event outlives this test's world.
    g_tick.Clear();
}
