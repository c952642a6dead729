/*
 * Opens a content folder in two steps: project.json is read first, then each listed scene is
 * planned and checked, in list order, into scenes_. The first failure ends the opening, and Open
 * returns it as an error in place of the project. PlanScene runs the same planning on a document
 * from the caller and returns the plan without storing it. Both planning paths name an unnamed
 * plan after its file.
 */
#include "platform/content/ContentProject.h"

#include "platform/content/ObjectPlanner.h"

namespace platform {

namespace {

std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

ContentProject::ContentProject(std::filesystem::path folder, ProjectSettings settings,
                               AssetDatabase::DocumentSource source)
    : assets_(std::move(folder), std::move(settings), std::move(source)) {}

Result<std::shared_ptr<ContentProject>, ContentError> ContentProject::Open(
    const std::filesystem::path& folder, const AssetDatabase::DocumentSource& source) {
    try {
        // The settings come first: every other file is read with its layers and tags.
        AssetDatabase bootstrap(folder, ProjectSettings(), source);
        // The bootstrap database has default settings and serves this one read; a database's
        // settings are fixed at construction, so the project builds its own.
        const auto doc = bootstrap.ReadJson("project.json");
        std::shared_ptr<ContentProject> project(
            new ContentProject(folder, ProjectSettings::FromJson(*doc, "project.json"), source));
        project->PlanSceneList();
        return project;
    } catch (const ContentException& e) {
        return Fail(e.error());
    } catch (const std::exception& e) {
        return Fail(ContentError{"project.json", "", "", e.what()});
    }
}

void ContentProject::PlanSceneList() {
    const auto& paths = settings().scenes;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (Status found = assets_.Exists(paths[i]); !found) {
            throw ContentException(
                {"project.json", "", "scenes[" + std::to_string(i) + "]", found.error()});
        }
        auto plan = std::make_shared<ObjectPlan>();
        try {
            ObjectPlanner planner(assets_, *plan);
            planner.AddScene(paths[i], assets_.ReadJson(paths[i]));
            planner.Check();
        } catch (const ContentException&) {
            // This error already names its file and place; the handler below would reduce it to
            // plain text.
            throw;
        } catch (const std::exception& e) {
            // The scene is named here, since Open would otherwise put the error on project.json.
            throw ContentException({paths[i], "", "", e.what()});
        }
        if (plan->name.empty()) plan->name = StemOf(paths[i]);
        // Each path either adds a plan or throws, so an index in scenes_ is also the index in
        // settings().scenes.
        scenes_.push_back(std::move(plan));
    }
}

const ObjectPlan* ContentProject::scene(int buildIndex) const {
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    if (buildIndex < 0 || buildIndex >= sceneCount()) return nullptr;
    return scenes_[static_cast<size_t>(buildIndex)].get();
}

Result<std::shared_ptr<ObjectPlan>, ContentError> ContentProject::PlanScene(
    const std::string& file, nlohmann::json document) {
    auto plan = std::make_shared<ObjectPlan>();
    try {
        ObjectPlanner planner(assets_, *plan);
        planner.AddScene(file, std::make_shared<const nlohmann::json>(std::move(document)));
        planner.Check();
    } catch (const ContentException& e) {
        return Fail(e.error());
    } catch (const std::exception& e) {
        return Fail(ContentError{file, "", "", e.what()});
    }
    if (plan->name.empty()) plan->name = StemOf(file);
    return plan;
}

}  // namespace platform
