// The shipped main scene allocates nothing per frame while its rising labels rise and fade,
// its coin icon pops and the win page's coin pictures fly to the counter.

#include "alloc/AllocationCounter.h"
#include "flow/GameManager.h"
#include "game/GameTypes.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/services/DataFolder.h"
#include "presentation/RisingScoresPool.h"
#include "support/RunBinary.h"
#include "support/ShippedGame.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// A won level whose bonus sends 50 coin pictures, with points and a combo word rising; calls
// measure() around every frame until the last picture has landed.
template <class F>
int WinWithEverythingAnimating(testing_support::TestWorld& tw, F&& measure) {
    game::GameManager* gm = game::GameManager::Instance.get();
    gm->StartGame();
    tw.Step(40);
    gm->OnCoinCollect(40, true);
    gm->SetMultiply(3);
    game::RisingScoresPool* pool = game::RisingScoresPool::Instance.get();
    for (int i = 0; i < 5; ++i) pool->Score(10 * i, {0, 2, static_cast<float>(i)});
    pool->Killed({0, 0, 5});
    pool->Killed({0, 0, 6});
    gm->LevelFinish(true);
    int frames = 0;
    while (gm->heldBackCoins() > 0 && frames < 1200) {
        measure();
        ++frames;
    }
    gm->NextLevel();
    tw.Step(5);
    return frames;
}

TEST(PresentationAlloc, LabelsPopsAndFlyingCoinsAllocateNothingPerFrame) {
    testing_support::TempFolder data;
    DataFolder::SetPersistent(data.path());
    testing_support::TestWorld tw;
    ASSERT_TRUE(testing_support::LoadShippedGame(tw));
    tw.Step(10);
    ASSERT_NE(game::GameManager::Instance, nullptr);
    ASSERT_TRUE(game::RisingScoresPool::Instance);

    WinWithEverythingAnimating(tw, [&] { tw.Step(); });  // routine frames and caches fill

    std::string allocating;
    int frame = 0;
    const int frames = WinWithEverythingAnimating(tw, [&] {
        testing_support::AllocationScope scope;
        tw.Step();
        ++frame;
        // The frame in which the last coin lands saves the game: file work, not animation.
        if (game::GameManager::Instance->heldBackCoins() == 0) return;
        if (scope.count() > 0)
            allocating += " " + std::to_string(frame) + ":" + std::to_string(scope.count());
    });
    EXPECT_GT(frames, 120) << "the coins take a while to fly in";
    EXPECT_EQ(allocating, "") << "frames that allocated (frame:count)";
}

}  // namespace
