#pragma once
// Builds the level for the player's level number whenever the game manager prepares one:
// destroys the previous instance, instantiates the catalogue entry's template under lvlParent
// and applies its fog (its theme's, when it names one). Level numbers past the end of the catalogue
// wrap around.

#include "flow/ScriptableLevelPrefabs.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class Player;

class LevelPrefabs final : public platform::Component {
  public:
    static inline platform::Ref<LevelPrefabs> Instance;  // reads absent once destroyed

    bool debug = false;
    std::vector<platform::AssetRef<ScriptableLevelPrefabs>> levelPrefabs;
    std::vector<platform::AssetRef<ScriptableLevelPrefabs>> tutorialPrefabs;
    platform::Ref<platform::GameObject> LevelTransition;
    platform::Ref<platform::GameObject> currentLevel;
    platform::Ref<Player> player;
    int32_t level = 0;
    platform::Ref<platform::Transform> lvlParent;

    void onCreate() override;
    // A destroyed instance is no instance: the next one of its kind can take the place.
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void onActivate() override;
    void onDeactivate() override;
    void OnPrepareLevel();

    // The catalogue index built last.
    int32_t builtIndex() const { return x_; }
    // The catalogue entry built last; null before the first preparation.
    const ScriptableLevelPrefabs* builtEntry() const;

    // A designer's run of one level file: entry becomes the whole catalogue, whatever the level
    // number says.
    void PlayOnly(platform::AssetRef<ScriptableLevelPrefabs> entry);
    // Puts entry (the running level read afresh) in the place of the entry built last and
    // builds it again in place: the level number, the page, the character and the camera stay
    // as they are.
    void ReplaceBuiltEntry(platform::AssetRef<ScriptableLevelPrefabs> entry);
    // The theme of the level built last, if its entry names one.
    const LevelTheme* theme() const { return theme_.get(); }

  private:
    void Build(const ScriptableLevelPrefabs* entry, int64_t levelNumber);

    std::vector<platform::AssetRef<ScriptableLevelPrefabs>> useInGamePrefabs_;
    int32_t x_ = 0;
    platform::AssetRef<LevelTheme> theme_;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
