// Riding the pipe track of the shipped content and the ragdoll's tumble after a loss allocate
// nothing per frame once a first play has filled the pools and caches.

#include "alloc/AllocationCounter.h"
#include "control/RagdollActivator.h"
#include "flow/GameManager.h"
#include "flow/Player.h"
#include "game/GameTypes.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/services/DataFolder.h"
#include "support/RunBinary.h"
#include "support/ShippedGame.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

constexpr int kPipeRun = 8;

// The swipes of tests/fixtures/input/PipeRunSwipes.json, in frames after the start of play:
// left at 50, right at 640 and 670, ten frames of 30 pixels each.
Vec2 SwipeStep(int frame, Vec2 at, testing_support::TestWorld& tw) {
    for (auto [start, dx] : {std::pair{50, -30.0f}, {640, 30.0f}, {670, 30.0f}}) {
        if (frame == start) tw.PointerDown(at);
        if (frame > start && frame <= start + 10) tw.PointerMove(at += Vec2{dx, 0});
        if (frame == start + 11) tw.PointerUp(at);
    }
    return at;
}

class RunnerAlloc : public ::testing::Test {
  protected:
    void SetUp() override {
        DataFolder::SetPersistent(data.path());
        tw.clock().fixedDeltaTime = 0.02f;
        ASSERT_TRUE(testing_support::LoadShippedGame(tw));
        tw.Step(3);
        ASSERT_NE(game::GameManager::Instance, nullptr);
    }
    // Plays the pipe level from its start until it ends or `frames` have passed.
    template <class F>
    void Ride(int frames, F&& measure) {
        game::GameManager* gm = game::GameManager::Instance.get();
        gm->player->level = kPipeRun;
        gm->NextLevel();
        tw.Step(5);
        gm->StartGame();
        Vec2 at{540, 600};
        for (int frame = 1; frame < frames && !gm->gameOver(); ++frame) {
            at = SwipeStep(frame, at, tw);
            measure(frame);
        }
    }

    testing_support::TempFolder data;
    testing_support::TestWorld tw;
};

TEST_F(RunnerAlloc, RidingThePipeTrackAllocatesNothingPerFrame) {
    Ride(2600, [&](int) { tw.Step(); });
    ASSERT_TRUE(game::GameManager::Instance->gameOver()) << "won at the finish";
    int played = 0;
    std::string allocating;
    Ride(2600, [&](int frame) {
        testing_support::AllocationScope scope;
        tw.Step();
        if (game::GameManager::Instance->gameOver()) return;  // the finish saves the game
        ++played;
        if (scope.count() > 0)
            allocating += " " + std::to_string(frame) + ":" + std::to_string(scope.count());
    });
    EXPECT_GT(played, 1000);
    EXPECT_EQ(allocating, "") << "frames that allocated (frame:count)";
}

TEST_F(RunnerAlloc, TheTumblingRagdollAllocatesNothingPerFrame) {
    std::string allocating;
    for (int round = 0; round < 2; ++round) {
        Ride(200, [&](int) { tw.Step(); });
        game::GameManager::Instance->LevelFinish(false);
        ASSERT_NE(game::RagdollActivator::Instance->ragdollCopy(), nullptr);
        tw.Step(2);  // the swap and the failure page
        for (int frame = 0; frame < 180; ++frame) {
            testing_support::AllocationScope scope;
            tw.Step();
            if (round == 1 && scope.count() > 0)
                allocating += " " + std::to_string(frame) + ":" + std::to_string(scope.count());
        }
    }
    EXPECT_EQ(allocating, "") << "frames that allocated (frame:count)";
}

}  // namespace
