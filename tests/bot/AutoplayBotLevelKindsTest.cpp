// The autoplay bot on the shipped walking and runner levels, in a test world started at the
// level from a save: it wins each on the stick, the arrows or swipes, and loses each when it
// means to.

#include "bot/AutoplayBot.h"
#include "flow/PlayerData.h"
#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/services/DataFolder.h"
#include "support/RunBinary.h"
#include "support/SavedGame.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace platform;
using testing_support::TempFolder;
using testing_support::TestWorld;

namespace {

// Plays one saved level per call and checks the record the bot hands back. PlayOneLevel writes the
// save and points the data folder at it before the scene loads, then steps the world until the
// bot's callback fills the record or the frames run out. The test calls it twice for each row, to
// win and then to lose, and each call has its own folder, world and bot. The losing run is
// measured against the winning one, so the win comes first.
std::optional<game::LevelRecord> PlayOneLevel(int level, game::BotGoal goal) {
    TempFolder data;
    testing_support::SaveAtLevel(data, level);
    DataFolder::SetPersistent(data.path());
    game::RegisterTypes();
    auto project = ContentProject::Open(SKIPPERHOP_SOURCE_CONTENT_DIR);
    EXPECT_TRUE(project) << project.error().ToString();
    // EXPECT_TRUE only reports, and a function that returns a value cannot use ASSERT_TRUE, so
    // this return keeps a failed open from being dereferenced below.
    if (!project) return std::nullopt;
    TestWorld tw(3);
    game::AutoplayBot bot({goal, 0, 3, 90});
    std::optional<game::LevelRecord> record;
    bot.SetOnLevelDone([&](const game::LevelRecord& r) { record = r; });
    tw.world().SetInputSource(&bot);
    SceneManager& scenes = SceneManager::Of(tw.world());
    scenes.SetProject(*project);
    scenes.LoadSceneNow(0);
    // At most 6000 frames, 100 seconds at 60 a second. A bot that gets stuck leaves the record
    // empty, which the caller's ASSERT_TRUE catches.
    for (int frame = 0; frame < 100 * 60 && !record; ++frame) tw.Step();
    // The bot is declared after the world and so is destroyed before it; the world must let go of
    // the pointer first.
    tw.world().SetInputSource(nullptr);
    return record;
}

struct KindCase {
    const char* name;
    int level;
    const char* levelName;
    int winStack;  // the stack the best sides leave; the walkers carry none
    int winCoins;  // the chest's coins
};

}  // namespace

TEST(AutoplayBotLevelKinds, WinsAndLosesTheWalkingAndRunnerLevels) {
    for (const KindCase c :
         {KindCase{"walking, up the ramp, over the neck and on the platform across the causeway", 5,
                   "Walk1", 10, 57},
          KindCase{"walking the yard", 7, "Walk2", 10, 56},
          KindCase{"pipe runner on swipes", 8, "PipeRun", 97, 5},
          KindCase{"lane runner on the arrows", 9, "LaneRun", 81, 6}}) {
        SCOPED_TRACE(c.name);
        const auto won = PlayOneLevel(c.level, game::BotGoal::Win);
        ASSERT_TRUE(won);
        EXPECT_EQ(won->levelTemplate, c.levelName);
        EXPECT_TRUE(won->finished);
        EXPECT_TRUE(won->won);
        EXPECT_EQ(won->finalStack, c.winStack);
        EXPECT_EQ(won->coins, c.winCoins);
        EXPECT_GE(won->seconds, 30);
        EXPECT_LE(won->seconds, 60);
        // An assert, since front() and back() on an empty list are undefined.
        ASSERT_FALSE(won->samples.empty());
        EXPECT_GT(won->samples.back().z, won->samples.front().z + 100) << "along the level";

        const auto lost = PlayOneLevel(c.level, game::BotGoal::Lose);
        ASSERT_TRUE(lost);
        EXPECT_TRUE(lost->finished) << "ended, not stuck";
        EXPECT_FALSE(lost->won);
        EXPECT_LT(lost->seconds, won->seconds);
    }
}
