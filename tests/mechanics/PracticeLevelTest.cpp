// The player template flying through the practice level on real physics.

#include "flow/SoundManager.h"
#include "mechanics/ObstacleHandler.h"
#include "mechanics/PracticeLevel.h"
#include "mechanics/TindlMachine.h"
#include "mechanics/TindlePool.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

int g_hits = 0;
int g_fails = 0;
void CountHit() {
    ++g_hits;
}
void CountFail() {
    ++g_fails;
}

class PracticeLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(level.ready()) << level.loadError;
        g_hits = 0;
        g_fails = 0;
        game::ObstacleHandler::OnHitObstacle.Add(&CountHit);
        game::GameManager::OnLevelFail.Add(&CountFail);
        machine1 = level.Find("Level/Practice/Machine1");
        ASSERT_TRUE(machine1);
    }
    int Spilled() const {
        int n = 0;
        for (const auto& item : game::TindlePool::Instance->tindleQueue)
            n += item->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    testing_support::PracticeLevel level;
    Ref<GameObject> machine1;
};

}  // namespace

TEST_F(PracticeLevelTest, FliesThroughAMachinePaysOnePerFrameAndBouncesOffTheObstacle) {
    const Vec3 start = level.body->position();
    level.Start();
    ASSERT_EQ(level.stack->currentStackAmount, 10);
    auto* machine = machine1->GetComponent<game::TindlMachine>();
    ASSERT_EQ(machine->health, 4);

    // Until the first machine is gone: the count and health after every frame of the drain.
    std::vector<int> stackDuringDrain;
    std::vector<int> healthDuringDrain;
    int frames = 0;
    for (; frames < 600 && machine1->activeSelf(); ++frames) {
        level.Frame();
        if (level.stack->currentStackAmount < 10) {
            stackDuringDrain.push_back(level.stack->currentStackAmount);
            healthDuringDrain.push_back(machine->health);
        }
    }
    ASSERT_FALSE(machine1->activeSelf()) << "never cleared the first machine";
    EXPECT_GT(level.body->position().z, start.z + 20) << "flew forward";
    // Two payments in the frame of the contact (the hook and its end), then one per frame,
    // then hidden at the end of the frame after the last.
    EXPECT_EQ(stackDuringDrain, (std::vector<int>{8, 7, 6, 6}));
    EXPECT_EQ(healthDuringDrain, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(Spilled(), 4);
    EXPECT_EQ(g_fails, 0);

    // On to the obstacle: knocked back, the event raised, the sound played.
    const int hitSounds = game::SoundManager::Instance->hitObstaSound->playCount();
    for (; frames < 1200 && g_hits == 0; ++frames) level.Frame();
    ASSERT_EQ(g_hits, 1) << "never hit the obstacle";
    EXPECT_LT(level.body->velocity().z, -4.0f);
    EXPECT_EQ(game::SoundManager::Instance->hitObstaSound->playCount(), hitSounds + 1);
    EXPECT_EQ(g_fails, 0);
}

TEST_F(PracticeLevelTest, AMachineThatEmptiesTheStackLosesTheLevelOnce) {
    const Vec3 start = level.body->position();
    level.stack->startStack = 2;
    level.Start();
    for (int frames = 0; frames < 600; ++frames) level.Frame();
    EXPECT_EQ(g_fails, 1);
    EXPECT_TRUE(level.gm->gameOver());
    EXPECT_TRUE(machine1->activeSelf());
    EXPECT_EQ(machine1->GetComponent<game::TindlMachine>()->health, 2);
    EXPECT_EQ(level.stack->currentStackAmount, 0);
    EXPECT_EQ(Spilled(), 2);

    // The next preparation puts the character back at its start, held until play.
    level.gm->PlayAgain();
    level.tw.Step();
    EXPECT_TRUE(level.body->isKinematic());
    EXPECT_EQ(level.player->transform().position(), start);
    EXPECT_EQ(level.stack->currentStackAmount, 2);
    EXPECT_EQ(Spilled(), 0);
}
