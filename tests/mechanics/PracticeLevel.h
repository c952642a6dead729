#pragma once
// The shipped main scene in a test world, with the practice strip (shipped beside the
// catalogue) as its fourth level and the player flapping to a steady rhythm: real content,
// real physics.

#include "flow/GameManager.h"
#include "flow/LevelPrefabs.h"
#include "game/GameTypes.h"
#include "mechanics/StackManager.h"
#include "platform/content/ContentProject.h"
#include "platform/content/FieldEdit.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/DataFolder.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>

namespace testing_support {

class PracticeLevel {
  public:
    static constexpr int kPracticeIndex = 3;
    // A flap every second, which keeps the character low enough to meet what stands in its way.
    static constexpr int kTapPeriod = 60;

    PracticeLevel() {
        platform::DataFolder::SetPersistent(data.path());
        game::RegisterTypes();
        auto opened = platform::ContentProject::Open(SKIPPERHOP_SOURCE_CONTENT_DIR);
        if (!opened) {
            loadError = opened.error().ToString();
            return;
        }
        project = *opened;
        platform::SceneManager& scenes = platform::SceneManager::Of(tw.world());
        scenes.SetProject(project);
        scenes.LoadSceneNow(0);
        auto practice =
            project->assets().Get<game::ScriptableLevelPrefabs>("levels/PracticeEntry.json");
        if (!practice || !game::LevelPrefabs::Instance) {
            loadError = practice ? "no LevelPrefabs" : practice.error().ToString();
            return;
        }
        game::LevelPrefabs::Instance->levelPrefabs.at(kPracticeIndex) =
            platform::AssetRef<game::ScriptableLevelPrefabs>(*practice);
        tw.Step();  // the main menu prepares the saved level
        gm = game::GameManager::Instance.get();
        for (int i = 0; i < kPracticeIndex; ++i) {
            gm->SkipLevel();
            tw.Step();
        }
        player = Find("Player/Plimmy");
        body = player ? player->GetComponent<platform::Rigidbody>() : nullptr;
        stack = game::StackManager::Instance.get();
    }

    bool ready() const {
        return project && gm && body && stack && game::LevelPrefabs::Instance &&
               game::LevelPrefabs::Instance->builtIndex() == kPracticeIndex;
    }
    platform::GameObject* Find(const std::string& path) {
        return platform::FindByPath(tw.world(), path);
    }

    void Start() {
        gm->StartGame();
        frame_ = 0;
    }
    // One frame of play: the pointer goes down for one frame in every tap period.
    void Frame() {
        const int phase = frame_++ % kTapPeriod;
        if (phase == kTapPeriod - 20) tw.PointerDown();
        if (phase == kTapPeriod - 19) tw.PointerUp();
        tw.Step();
    }

    TempFolder data;
    TestWorld tw;
    std::shared_ptr<platform::ContentProject> project;
    std::string loadError;
    game::GameManager* gm = nullptr;
    platform::GameObject* player = nullptr;
    platform::Rigidbody* body = nullptr;
    game::StackManager* stack = nullptr;

  private:
    int frame_ = 0;
};

}  // namespace testing_support
