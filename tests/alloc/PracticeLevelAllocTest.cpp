// The practice level in play allocates nothing per frame: flying, hitting the obstacle,
// draining a machine and spilling pooled items.

#include "alloc/AllocationCounter.h"
#include "mechanics/PracticeLevel.h"
#include "mechanics/TindlMachine.h"
#include "mechanics/TindlePool.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::AllocationScope;

TEST(PracticeLevelAlloc, FlyingDrainingAndSpillingAllocateNothing) {
    testing_support::PracticeLevel level;
    ASSERT_TRUE(level.ready()) << level.loadError;
    level.Start();

    // Warm up on the first machine. A body gets its physics record when it first joins the
    // simulation, so every pooled item is spilled once, far away.
    for (int i = 0; i < game::TindlePool::Instance->poolSize; ++i)
        game::TindlePool::Instance->SpawnTindle({50, -50, static_cast<float>(i)});
    Ref<GameObject> first = level.Find("Level/Practice/Machine1");
    Ref<GameObject> second = level.Find("Level/Practice/Machine2");
    ASSERT_TRUE(first && second);
    for (int i = 0; i < 600 && first->activeSelf(); ++i) level.Frame();
    ASSERT_FALSE(first->activeSelf());
    for (int i = 0; i < 30; ++i) level.Frame();

    // Flying on, past the obstacle, up to the frame of the contact with the second machine,
    // then the drain, the spills and the bumps: nothing allocates.
    auto* machine = second->GetComponent<game::TindlMachine>();
    const int health = machine->health;
    size_t flyingAllocations = 0;
    size_t contactAllocations = 0;
    int frames = 0;
    for (; frames < 900 && machine->health == health; ++frames) {
        flyingAllocations += contactAllocations;
        AllocationScope frame;
        level.Frame();
        contactAllocations = frame.count();
    }
    ASSERT_LT(machine->health, health) << "never reached the second machine";
    EXPECT_EQ(flyingAllocations, 0u) << "over " << frames - 1 << " frames of flight";
    EXPECT_EQ(contactAllocations, 0u);

    AllocationScope draining;
    frames = 0;
    for (; frames < 120 && second->activeSelf(); ++frames) level.Frame();
    for (int i = 0; i < 30; ++i) level.Frame();
    const size_t drainAllocations = draining.count();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(level.stack->currentStackAmount, 1) << "the machines and the crash into the obstacle";
    EXPECT_EQ(drainAllocations, 0u) << "over " << frames + 30 << " frames of draining and after";
}
