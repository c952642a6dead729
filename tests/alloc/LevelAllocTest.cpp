// Playing level 1 of the shipped content allocates nothing per frame once the pools, the
// recycled routine frames and the physics bodies of a first play are in place.

#include "alloc/AllocationCounter.h"
#include "flow/GameManager.h"
#include "flow/Player.h"
#include "game/GameTypes.h"
#include "mechanics/TindlePool.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/services/DataFolder.h"
#include "support/RunBinary.h"
#include "support/ShippedGame.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace platform;

namespace {

// The taps of tests/fixtures/input/Level1Win.json, in frames after the start of play.
const std::set<int> kTaps = [] {
    std::set<int> taps{490, 610, 622, 634, 1730, 1750, 1770};
    for (int i = 0; i < 10; ++i) taps.insert(1130 + 20 * i);
    return taps;
}();

// Plays level 1 from the start; calls measure(frame) around every frame while the level runs.
template <class F>
void PlayLevel1(testing_support::TestWorld& tw, F&& measure) {
    game::GameManager* gm = game::GameManager::Instance.get();
    gm->player->level = 1;
    gm->NextLevel();
    tw.Step(5);
    gm->StartGame();
    for (int frame = 1; frame < 2200 && !gm->gameOver(); ++frame) {
        if (kTaps.count(frame)) tw.PointerDown({540, 960});
        if (kTaps.count(frame - 1)) tw.PointerUp({540, 960});
        measure(frame);
    }
}

TEST(LevelAlloc, PlayingLevel1AllocatesNothingPerFrame) {
    testing_support::TempFolder data;
    DataFolder::SetPersistent(data.path());
    testing_support::TestWorld tw;
    tw.clock().fixedDeltaTime = 0.02f;
    ASSERT_TRUE(testing_support::LoadShippedGame(tw));
    tw.Step(3);
    ASSERT_NE(game::GameManager::Instance, nullptr);

    PlayLevel1(tw, [&](int) { tw.Step(); });  // the first play fills pools and caches
    ASSERT_TRUE(game::GameManager::Instance->gameOver());
    // Every pooled item out once, so each has met the physics before the play that counts.
    ASSERT_NE(game::TindlePool::Instance, nullptr);
    for (int i = 0; i < game::TindlePool::Instance->poolSize; ++i)
        game::TindlePool::Instance->SpawnTindle({0, -50, 0});
    tw.Step();

    int played = 0;
    std::string allocating;
    PlayLevel1(tw, [&](int frame) {
        testing_support::AllocationScope scope;
        tw.Step();
        // The frame that finishes the level saves the game; that is not play any more.
        if (game::GameManager::Instance->gameOver()) return;
        ++played;
        if (scope.count() > 0)
            allocating += " " + std::to_string(frame) + ":" + std::to_string(scope.count());
    });
    EXPECT_GT(played, 1200) << "the level is played to its end";
    EXPECT_TRUE(game::GameManager::Instance->gameOver());
    EXPECT_EQ(allocating, "") << "frames that allocated (frame:count)";
}

}  // namespace
