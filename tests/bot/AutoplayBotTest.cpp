// The autoplay bot on the shipped main scene, in a test world: it goes on from level to level
// like a player, the same seed plays the same game, and a long run keeps no more objects and
// records after one pass through the catalogue than during it.

#include "bot/AutoplayBot.h"
#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/services/DataFolder.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using namespace platform;
using testing_support::ReadText;
using testing_support::TempFolder;
using testing_support::TestWorld;

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content whose catalogue is the first `count` levels.
void ShortCatalogue(const fs::path& content, int count) {
    fs::copy(SKIPPERHOP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    json scene = json::parse(ReadText((content / "scenes/Main.json").string()));
    for (json& obj : scene["objects"])
        if (obj["name"] == "Managers")
            for (json& c : obj["children"][0]["components"])
                if (c["type"] == "LevelPrefabs") {
                    json& list = c["fields"]["levelPrefabs"];
                    list.erase(list.begin() + count, list.end());
                }
    std::ofstream(content / "scenes/Main.json") << scene.dump();
}

struct LevelEnd {
    int level;
    bool won;
    int stack;
    size_t objects;  // in the world when the level ended
    size_t records;  // kept by the bot
};

std::vector<LevelEnd> Play(const fs::path& content, const game::BotSettings& settings,
                           size_t levels, size_t recordsKept) {
    TempFolder data;
    DataFolder::SetPersistent(data.path());
    game::RegisterTypes();
    auto project = ContentProject::Open(content);
    EXPECT_TRUE(project) << project.error().ToString();
    if (!project) return {};
    TestWorld tw(settings.seed);
    game::AutoplayBot bot(settings);
    bot.SetRecordsKept(recordsKept);
    std::vector<LevelEnd> ends;
    bot.SetOnLevelDone([&](const game::LevelRecord& r) {
        ends.push_back(
            {r.level, r.won, r.finalStack, tw.world().objectCount(), bot.records().size()});
    });
    tw.world().SetInputSource(&bot);
    SceneManager& scenes = SceneManager::Of(tw.world());
    scenes.SetProject(*project);
    scenes.LoadSceneNow(0);
    for (int frame = 0; frame < 200000 && ends.size() < levels; ++frame) tw.Step();
    tw.world().SetInputSource(nullptr);
    return ends;
}

}  // namespace

TEST(AutoplayBot, GoesOnThroughTheCatalogueAndPlaysTheSameForTheSameSeed) {
    TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    ShortCatalogue(content, 3);
    const std::vector<LevelEnd> first = Play(content, {game::BotGoal::Win, 0, 7}, 6, 4);
    ASSERT_EQ(first.size(), 6u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i].won) << "level " << first[i].level;
        EXPECT_EQ(first[i].level, static_cast<int>(i + 1)) << "one level after the other";
        EXPECT_LE(first[i].records, 4u) << "records beyond the kept ones are let go";
    }
    // The second pass through the catalogue holds exactly what the first did.
    for (size_t i = 3; i < first.size(); ++i)
        EXPECT_EQ(first[i].objects, first[i - 3].objects) << "level " << first[i].level;

    const std::vector<LevelEnd> again = Play(content, {game::BotGoal::Win, 0, 7}, 3, 4);
    ASSERT_EQ(again.size(), 3u);
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].stack, first[i].stack);
}

TEST(AutoplayBot, LosingOnPurposeTriesAgainThenSkips) {
    TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    ShortCatalogue(content, 2);
    const std::vector<LevelEnd> ends = Play(content, {game::BotGoal::Lose, 0, 1}, 3, 8);
    ASSERT_EQ(ends.size(), 3u);
    for (const LevelEnd& e : ends) EXPECT_FALSE(e.won);
    // Failed twice, the player takes the skip button the game then offers.
    EXPECT_EQ(ends[0].level, 1);
    EXPECT_EQ(ends[1].level, 1);
    EXPECT_EQ(ends[2].level, 2);
}
