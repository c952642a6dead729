#pragma once
// Loads the project's scenes into a world: by build index, replacing the open scenes (the
// objects marked DontDestroyOnLoad stay), or additively over several frames with a progress
// value. A load asked for during a frame happens at the end of that frame, so no component
// is destroyed while its own hook runs.

#include "platform/content/ContentError.h"
#include "platform/content/ContentProject.h"
#include "platform/content/PlanBuilder.h"
#include "platform/core/World.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Progress of an additive load: 0 when asked, up to 0.9 while objects are made, 1 once the
// scene is active (isDone).
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager final : public WorldSystem {
  public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // The world's scene manager, made with its other engine systems.
    static SceneManager& Of(World& world) {
        return world.System<SceneManager>(
            "this world has no scene manager; set it up with InstallEngineSystems");
    }
    static SceneManager& Current() { return Of(World::Current()); }

    // Applies the project's settings to the world too.
    void SetProject(std::shared_ptr<ContentProject> project);
    ContentProject* project() const { return project_.get(); }

    // At the end of this frame. A bad index is a warning and does nothing.
    void LoadScene(int buildIndex);
    // At once: for the start of the program and tests. False, with a warning, for a bad index.
    bool LoadSceneNow(int buildIndex);
    // Replaces the open scenes with a plan that is not in the scene list (tests, tools).
    Scene& LoadPlanNow(const ObjectPlan& plan, int buildIndex = -1);
    // Additive; the scene fills over the next frames. Null, with a warning, for a bad index.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Objects made per frame by an additive load, at most; at least a quarter of the scene
    // goes per frame, so small scenes also take a few frames.
    static constexpr size_t kAsyncObjectsPerFrame = 256;

    void OnFrameEnd() override;

  private:
    struct AsyncLoad {
        std::shared_ptr<AsyncOperation> operation;
        const ObjectPlan* plan;
        Scene* scene;
        std::unique_ptr<PlanBuilder> builder;
        size_t perFrame;
    };

    const ObjectPlan* PlanFor(int buildIndex, const char* what) const;
    void AdvanceAsync();

    World& world_;
    std::shared_ptr<ContentProject> project_;
    std::optional<int> pendingLoad_;
    std::vector<AsyncLoad> async_;
};

}  // namespace platform
