#pragma once
// A content folder opened for play: project.json, the asset database over the folder, and
// every scene of the scene list checked and planned. Opening checks all of it (and every
// template and asset the scenes reach), so bad content is found at start, not mid-game.

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentError.h"
#include "platform/content/ObjectPlan.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ContentProject {
  public:
    // The project, or the first thing wrong with it. The source, when given, serves documents
    // in the place of the folder's files (see AssetDatabase::DocumentSource).
    static Result<std::shared_ptr<ContentProject>, ContentError> Open(
        const std::filesystem::path& folder, const AssetDatabase::DocumentSource& source = {});

    const ProjectSettings& settings() const { return assets_.project(); }
    AssetDatabase& assets() { return assets_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // Null for a build index outside the list.
    const ObjectPlan* scene(int buildIndex) const;

    // Plans a scene document that is not in the list (tests, tools), or says what is wrong
    // with it.
    Result<std::shared_ptr<ObjectPlan>, ContentError> PlanScene(const std::string& file,
                                                                nlohmann::json document);

  private:
    ContentProject(std::filesystem::path folder, ProjectSettings settings,
                   AssetDatabase::DocumentSource source);
    void PlanSceneList();

    AssetDatabase assets_;
    std::vector<std::shared_ptr<ObjectPlan>> scenes_;
};

}  // namespace platform
