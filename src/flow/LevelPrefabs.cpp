/*
 * Swaps the level in the world when the prepare event reaches an active component, or on request
 * through ReplaceBuiltEntry; both paths end in Build. Preparation works from a copy of the
 * catalogue, and that copy together with the index tells later readers, LevelMusic among them,
 * which entry was built last. The blocks at the end register the fields of the entry and of this
 * component.
 */
#include "flow/LevelPrefabs.h"

#include "flow/GameManager.h"
#include "flow/Player.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Trace.h"

namespace game {

using namespace platform;

void LevelPrefabs::onCreate() {
    // The first live instance keeps the place; a later one still subscribes when activated, but is
    // not the one LevelMusic reads.
    if (!Instance) Instance = this;
    debug = false;
}

void LevelPrefabs::onActivate() {
    // Removing first keeps a repeated activation from leaving two subscriptions, which would build
    // the level twice per event.
    GameManager::OnPrepareLevel.Remove<&LevelPrefabs::OnPrepareLevel>(this);
    GameManager::OnPrepareLevel.Add<&LevelPrefabs::OnPrepareLevel>(this);
}

void LevelPrefabs::onDeactivate() {
    GameManager::OnPrepareLevel.Remove<&LevelPrefabs::OnPrepareLevel>(this);
}

void LevelPrefabs::OnPrepareLevel() {
    if (levelPrefabs.empty() || debug) return;
    // builtEntry and ReplaceBuiltEntry look up x_ in this copy, so a catalogue changed by PlayOnly
    // does not alter what counts as built until the next preparation.
    useInGamePrefabs_ = levelPrefabs;
    // The count has to be signed, or a negative level offset would turn into a huge unsigned one.
    // With 5 entries, level 7 gives index 1, and level 0 gives -1, then 4, the last entry.
    const auto count = static_cast<int64_t>(useInGamePrefabs_.size());
    const int64_t levelNumber = player ? player->level : 1;
    // The level is 1-based; a floor modulo keeps a bad level number inside the catalogue.
    x_ = static_cast<int32_t>((((levelNumber - 1) % count) + count) % count);
    Build(useInGamePrefabs_[static_cast<size_t>(x_)].get(), levelNumber);
}

const ScriptableLevelPrefabs* LevelPrefabs::builtEntry() const {
    // x_ starts at 0, so before the first preparation it is the empty copy that makes this return
    // null.
    if (x_ < 0 || static_cast<size_t>(x_) >= useInGamePrefabs_.size()) return nullptr;
    return useInGamePrefabs_[static_cast<size_t>(x_)].get();
}

// Builds nothing itself: the next OnPrepareLevel picks the entry up, and with a count of 1 each
// level number maps to index 0.
void LevelPrefabs::PlayOnly(AssetRef<ScriptableLevelPrefabs> entry) {
    levelPrefabs = {std::move(entry)};
}

void LevelPrefabs::ReplaceBuiltEntry(AssetRef<ScriptableLevelPrefabs> entry) {
    // Before the first preparation there is no entry to replace, and the new one is dropped.
    if (static_cast<size_t>(x_) >= useInGamePrefabs_.size()) return;
    const auto index = static_cast<size_t>(x_);
    // The catalogue keeps the fresh entry too, so playing the level again builds it.
    if (index < levelPrefabs.size() && levelPrefabs[index] == useInGamePrefabs_[index]) {
        // Copied here because the move below empties entry. The slot is left alone when it no
        // longer holds the built entry, as after PlayOnly with another one.
        levelPrefabs[index] = entry;
    }
    useInGamePrefabs_[index] = std::move(entry);
    Build(useInGamePrefabs_[index].get(), player ? player->level : 1);
}

void LevelPrefabs::Build(const ScriptableLevelPrefabs* entry, int64_t levelNumber) {
    if (GameObject* previous = currentLevel.get()) {
        // Out of play before the next level comes in: what it took over (the character, for a
        // walking or runner level) is handed back first, not at the end of the frame.
        previous->SetActive(false);
        World::Current().Destroy(*previous);
    }

    if (entry && entry->levelPrefab) {
        GameObject& instance = Instantiate(*entry->levelPrefab, lvlParent.get());
        // Assigned before SetActive, so code that runs on activation can already find the new
        // level here.
        currentLevel = instance;
        instance.SetActive(true);
    }
    Trace::Global().WriteLazy("level", [&] {
        return nlohmann::json{
            {"index", x_},
            {"level", levelNumber},
            {"template", entry && entry->levelPrefab ? entry->levelPrefab->path() : ""}};
    });
    // Set for a null entry too, so theme() never reports the look of the level before.
    theme_ = entry ? entry->theme : platform::AssetRef<LevelTheme>{};
    if (!entry) return;
    FogSettings& fog = RenderSettings::fog();
    // A theme overrides the entry's own fog fields, including the switch: a themed level has fog
    // even when entry->fog is false.
    if (const LevelTheme* theme = entry->theme.get()) {
        fog.enabled = true;
        fog.mode = FogMode::Linear;
        fog.startDistance = theme->fogStartDistance;
        fog.endDistance = theme->fogEndDistance;
        fog.color = theme->fogColor;
        return;
    }
    // With fog off only the switch changes; mode, distances and colour keep their last values.
    fog.enabled = entry->fog;
    if (entry->fog) {
        fog.mode = FogMode::Linear;
        fog.startDistance = static_cast<float>(entry->fogStartDistance);
        fog.endDistance = static_cast<float>(entry->fogEndDistance);
        fog.color = entry->fogColor;
    }
}

SKIPPERHOP_DATA_ASSET(ScriptableLevelPrefabs, "ScriptableLevelPrefabs") {
    t.Field("skybox", &ScriptableLevelPrefabs::skybox).Doc("the sky's material");
    t.Field("levelPrefab", &ScriptableLevelPrefabs::levelPrefab).Doc("the level's template");
    t.Field("theme", &ScriptableLevelPrefabs::theme).Doc("the level's look: ground, sky and fog");
    t.Field("fog", &ScriptableLevelPrefabs::fog).Doc("whether the level is played in fog");
    t.Field("fogColor", &ScriptableLevelPrefabs::fogColor).Doc("the fog's colour");
    t.Field("fogStartDistance", &ScriptableLevelPrefabs::fogStartDistance)
        .Doc("where the fog begins, in units from the camera");
    t.Field("fogEndDistance", &ScriptableLevelPrefabs::fogEndDistance)
        .Doc("where the fog hides everything");
    t.Field("music", &ScriptableLevelPrefabs::music)
        .Doc("the level's music loop; without it the LevelMusic's default");
}

SKIPPERHOP_COMPONENT(LevelPrefabs, "LevelPrefabs") {
    t.Field("debug", &LevelPrefabs::debug)
        .Doc("build no level at the start, leaving the one placed in the scene");
    t.Field("levelPrefabs", &LevelPrefabs::levelPrefabs)
        .Doc("the level catalogue: level N plays entry N, then it starts again");
    t.Field("tutorialPrefabs", &LevelPrefabs::tutorialPrefabs)
        .Doc("not used in play; kept so older content loads");
    t.Field("LevelTransition", &LevelPrefabs::LevelTransition)
        .Doc("not used in play; kept so older content loads");
    t.Field("currentLevel", &LevelPrefabs::currentLevel)
        .Doc("the level built now; the next build destroys it first");
    t.Field("player", &LevelPrefabs::player)
        .Doc("the player whose level number says which entry to build");
    t.Field("level", &LevelPrefabs::level)
        .Doc(
            "not used in play (the player's level number picks the entry); kept so older content "
            "loads");
    t.Field("lvlParent", &LevelPrefabs::lvlParent)
        .Doc("where the level's template is placed; without it at the scene's root");
    t.Callable("OnPrepareLevel", &LevelPrefabs::OnPrepareLevel);
}

}  // namespace game
