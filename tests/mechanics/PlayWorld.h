#pragma once
// A test world with a bare game manager in play (no pages), a fresh data folder and a count
// of the level finishes, for the mechanics that read gameOver or lose the level.

#include "flow/GameManager.h"
#include "game/GameTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/Template.h"
#include "platform/services/DataFolder.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"

#include <string>

namespace testing_support {

// A template built from a JSON root object, with the game's types registered.
inline platform::AssetRef<platform::Template> MakeTemplate(const std::string& name,
                                                           nlohmann::json root) {
    game::RegisterTypes();
    static platform::AssetDatabase db{".", platform::ProjectSettings{}};
    return platform::AssetRef<platform::Template>(platform::Template::FromDocument(
        db, "templates/" + name + ".json", {{"root", std::move(root)}}));
}

class PlayWorld {
  public:
    PlayWorld() {
        platform::DataFolder::SetPersistent(data.path());
        gm = &tw.Add<game::GameManager>("GameManager");
        game::GameManager::OnLevelFail.Add<&PlayWorld::Failed>(this);
        game::GameManager::OnLevelWin.Add<&PlayWorld::Won>(this);
        tw.Step();  // the manager's first frame shows the menu, which ends play
        Play();
    }

    // In play, and past the half second in which a finish is refused.
    void Play() {
        tw.clock().time += 1.0;
        tw.clock().fixedTime += 1.0;
        gm->SetGameOver(false);
    }

    TempFolder data;
    TestWorld tw;
    game::GameManager* gm = nullptr;
    int fails = 0;
    int wins = 0;

  private:
    void Failed() { ++fails; }
    void Won() { ++wins; }
};

}  // namespace testing_support
