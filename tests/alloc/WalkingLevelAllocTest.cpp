// Walking the walking level of the shipped content allocates nothing per frame: the walker
// on its controller, the shoved crates, the moving platform in the causeway, the lantern, the
// spinning hoop, the bird's waypoint run and the reactions on the way to the chest.

#include "alloc/AllocationCounter.h"
#include "flow/GameManager.h"
#include "flow/Player.h"
#include "game/GameTypes.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/input/KeyCode.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Random.h"
#include "support/RunBinary.h"
#include "support/ShippedGame.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct Hold {
    KeyCode key;
    int from, to;  // frames after the start of play
};

// Up the ramp and the stairs, with a shove and a jump, over the neck and up the causeway to
// the edge of its gap.
const std::vector<Hold> kToTheGap = {
    {KeyCode::RightArrow, 10, 30},   {KeyCode::UpArrow, 32, 405},   {KeyCode::Space, 470, 471},
    {KeyCode::RightArrow, 510, 740}, {KeyCode::UpArrow, 750, 1170},
};

// Walks the level to the chest: the route to the gap, then across it on the platform when it
// comes, a dash up the causeway, right at its turn and up to the chest. Calls measure() for
// every frame.
template <class F>
void WalkTheLevel(testing_support::TestWorld& tw, F&& measure) {
    game::GameManager* gm = game::GameManager::Instance.get();
    // Through another level first, so no part of the last walk is still there.
    gm->player->level = 1;
    gm->NextLevel();
    tw.Step(2);
    gm->player->level = 5;
    Random::Global().Seed(1);  // the platform sets off the same way each time
    gm->NextLevel();
    tw.Step(5);
    gm->StartGame();
    const Transform& platform = World::Current().Find("Platform")->transform();
    const Transform& walker = World::Current().Find("Walker")->transform();
    int boarded = 0, crossed = 0, turned = 0, straight = 0;
    for (int frame = 1; frame < 4000 && !gm->gameOver(); ++frame) {
        for (const Hold& h : kToTheGap) {
            if (frame == h.from) tw.KeyDown(h.key);
            if (frame == h.to) tw.KeyUp(h.key);
        }
        // The platform covers the walker's line while it is near its turn at x = 20.
        if (frame > 1180 && !boarded && platform.position().x < 21)
            boarded = frame, tw.KeyDown(KeyCode::UpArrow);
        if (boarded && !crossed && walker.position().z > 74) crossed = frame;
        if (crossed && frame == crossed + 10) tw.KeyDown(KeyCode::LeftShift);
        if (crossed && frame == crossed + 11) tw.KeyUp(KeyCode::LeftShift);
        if (crossed && !turned && walker.position().z > 94.7f) {
            turned = frame;
            tw.KeyUp(KeyCode::UpArrow);
            tw.KeyDown(KeyCode::RightArrow);
        }
        if (turned && !straight && walker.position().x > 39.8f) {
            straight = frame;
            tw.KeyUp(KeyCode::RightArrow);
            tw.KeyDown(KeyCode::UpArrow);
        }
        measure(frame);
    }
    tw.KeyUp(KeyCode::UpArrow);
    tw.Step();
}

TEST(WalkingLevelAlloc, WalkingWithMoversAndReactionsAllocatesNothingPerFrame) {
    testing_support::TempFolder data;
    DataFolder::SetPersistent(data.path());
    testing_support::TestWorld tw;
    tw.clock().fixedDeltaTime = 0.02f;
    ASSERT_TRUE(testing_support::LoadShippedGame(tw));
    tw.Step(3);
    ASSERT_NE(game::GameManager::Instance, nullptr);

    WalkTheLevel(tw, [&](int) { tw.Step(); });  // the first walk warms the caches
    ASSERT_EQ(game::GameManager::Instance->player->level, 6) << "the first walk won";

    int walked = 0;
    std::string allocating;
    WalkTheLevel(tw, [&](int frame) {
        testing_support::AllocationScope scope;
        tw.Step();
        // The frame that wins the level saves the game; that is not play any more.
        if (game::GameManager::Instance->gameOver()) return;
        ++walked;
        if (scope.count() > 0)
            allocating += " " + std::to_string(frame) + ":" + std::to_string(scope.count());
    });
    EXPECT_GT(walked, 900);
    EXPECT_EQ(game::GameManager::Instance->player->level, 6) << "walked to the chest";
    EXPECT_EQ(allocating, "") << "frames that allocated (frame:count)";
}

}  // namespace
