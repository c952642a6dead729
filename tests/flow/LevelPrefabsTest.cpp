/*
 * Checks how LevelPrefabs turns the player's level into an instantiated level under the parent and
 * into the global fog settings. Entry builds catalogue items in memory, and the tests call
 * OnPrepareLevel directly after choosing a level. Level 1 picks the first item and level 2 the
 * second. Replaced levels disappear only after a Step, so references to them are checked after
 * one.
 */
#include "flow/LevelPrefabs.h"
#include "flow/Player.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/Template.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using game::LevelPrefabs;
using game::ScriptableLevelPrefabs;

namespace {

class LevelPrefabsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = &tw.Create("Level").transform();
        player = &tw.Add<game::Player>("Player");
        player->level = 1;
        prefabs = &tw.Add<LevelPrefabs>("Levels");
        prefabs->player = player;
        prefabs->lvlParent = parent;
    }
    // Without a template levelPrefab stays empty. The fog values are filled in even when fog is
    // false, so an entry can carry settings that are not switched on.
    AssetRef<ScriptableLevelPrefabs> Entry(bool withTemplate, bool fog) {
        auto entry = std::make_shared<ScriptableLevelPrefabs>();
        if (withTemplate) {
            entry->levelPrefab = AssetRef<Template>(Template::FromDocument(
                db, "levels/Test.json", {{"root", {{"name", "TestLevel"}}}}));
        }
        entry->fog = fog;
        entry->fogColor = {0.5f, 0.6f, 0.7f, 1};
        entry->fogStartDistance = 10;
        entry->fogEndDistance = 90;
        return AssetRef<ScriptableLevelPrefabs>(entry);
    }

    testing_support::TestWorld tw;
    AssetDatabase db{".", ProjectSettings{}};
    Transform* parent = nullptr;
    game::Player* player = nullptr;
    LevelPrefabs* prefabs = nullptr;
};

}  // namespace

TEST_F(LevelPrefabsTest, BuildsTheEntryUnderTheParentAndAppliesItsFog) {
    prefabs->levelPrefabs = {Entry(true, true), Entry(true, false)};
    prefabs->OnPrepareLevel();
    ASSERT_TRUE(prefabs->currentLevel);
    EXPECT_EQ(prefabs->currentLevel->transform().parent(), parent);
    const FogSettings& fog = RenderSettings::fog();
    EXPECT_TRUE(fog.enabled);
    EXPECT_EQ(fog.mode, FogMode::Linear);
    EXPECT_EQ(fog.startDistance, 10);
    EXPECT_EQ(fog.endDistance, 90);

    // Fog off leaves mode, distances and colour as they were.
    player->level = 2;
    // Kept separately because the next call replaces currentLevel; this reference turns false once
    // the old level is destroyed.
    Ref<GameObject> first = prefabs->currentLevel;
    prefabs->OnPrepareLevel();
    tw.Step();
    EXPECT_FALSE(first) << "the previous level is destroyed at the end of the frame";
    EXPECT_FALSE(fog.enabled);
    EXPECT_EQ(fog.startDistance, 10);
    EXPECT_EQ(fog.color, (Rgba{0.5f, 0.6f, 0.7f, 1}));
}

TEST_F(LevelPrefabsTest, EntryWithoutTemplateDestroysThePreviousLevelAndBuildsNothing) {
    prefabs->levelPrefabs = {Entry(true, false), Entry(false, true)};
    prefabs->OnPrepareLevel();
    Ref<GameObject> first = prefabs->currentLevel;
    player->level = 2;
    prefabs->OnPrepareLevel();
    tw.Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(prefabs->currentLevel) << "still names the destroyed instance";
    // The old level has left the parent and nothing took its place.
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_TRUE(RenderSettings::fog().enabled) << "the entry's fog still applies";
}

TEST_F(LevelPrefabsTest, DebugAndEmptyCatalogueDoNothing) {
    // The catalogue is still empty here, so the call has to return before it picks an entry.
    prefabs->OnPrepareLevel();
    EXPECT_FALSE(prefabs->currentLevel);
    prefabs->levelPrefabs = {Entry(true, true)};
    // The entry is valid and has fog, so only the flag can keep the level and the fog from being
    // applied.
    prefabs->debug = true;
    prefabs->OnPrepareLevel();
    EXPECT_FALSE(prefabs->currentLevel);
    EXPECT_FALSE(RenderSettings::fog().enabled);
    // A new entry starts with fog off, white and from 200 to 2000.
    const ScriptableLevelPrefabs fresh;
    EXPECT_FALSE(fresh.fog);
    EXPECT_EQ(fresh.fogColor, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(fresh.fogStartDistance, 200);
    EXPECT_EQ(fresh.fogEndDistance, 2000);
}
