/*
 * Turns build indexes into plans from the open project and builds them into the world. A single
 * load is only noted when asked for and carried out in OnFrameEnd, while an additive load makes
 * its scene at once and queues a builder in async_, which each OnFrameEnd moves one step forward.
 * A single load also drops the queue, since it replaces every scene but the persistent one.
 */
#include "platform/content/SceneManager.h"

#include "platform/services/Log.h"
#include "platform/services/Trace.h"

#include <algorithm>

namespace platform {

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() = default;

void SceneManager::SetProject(std::shared_ptr<ContentProject> project) {
    project_ = std::move(project);
    if (project_) project_->settings().ApplyTo(world_);
}

const ObjectPlan* SceneManager::PlanFor(int buildIndex, const char* what) const {
    const ObjectPlan* plan = project_ ? project_->scene(buildIndex) : nullptr;
    if (!plan) {
        Log::Misuse(what, "no scene with build index " + std::to_string(buildIndex) +
                              (project_ ? " in the project" : " (no project is open)"));
    }
    return plan;
}

// Holds one index, so a second valid request in the same frame replaces the first, while a bad one
// leaves it standing.
void SceneManager::LoadScene(int buildIndex) {
    if (PlanFor(buildIndex, "LoadScene")) pendingLoad_ = buildIndex;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    const ObjectPlan* plan = PlanFor(buildIndex, "LoadScene");
    if (!plan) return false;
    LoadPlanNow(*plan, buildIndex);
    return true;
}

Scene& SceneManager::LoadPlanNow(const ObjectPlan& plan, int buildIndex) {
    // Additive loads still under way belong to the scenes going away.
    for (AsyncLoad& load : async_) load.operation->done_ = true;
    // Dropping the builders here, before their scenes are unloaded below, keeps AdvanceAsync from
    // filling a scene that is gone. Callers may still hold the operations, whose progress keeps
    // its last value.
    async_.clear();

    // Gathered before the new scene is created, so that one is not in the list.
    std::vector<Scene*> old;
    for (const auto& scene : world_.scenes()) {
        if (scene.get() != &world_.persistentScene()) old.push_back(scene.get());
    }
    // The new scene is active before the old ones go, so no placeholder scene is made.
    Scene& scene = world_.CreateScene(plan.name, buildIndex);
    world_.SetActiveScene(scene);
    for (Scene* s : old) world_.UnloadScene(*s);

    PlanBuilder builder(world_, plan, &scene, nullptr);
    builder.Finish();
    Trace::Global().Write(
        "scene",
        {{"event", "loaded"}, {"name", plan.name}, {"buildIndex", buildIndex}, {"mode", "single"}});
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const ObjectPlan* plan = PlanFor(buildIndex, "LoadSceneAsync");
    if (!plan) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    Scene& scene = world_.CreateScene(plan->name, buildIndex);
    // A quarter rounded up, then held between 1 and kAsyncObjectsPerFrame: 10 objects go 3 per
    // frame (3, 6, 9, 10), while 5000 would give 1250 and are cut to 256.
    const size_t quarter = (plan->nodes.size() + 3) / 4;
    auto builder = std::make_unique<PlanBuilder>(world_, *plan, &scene, nullptr);
    async_.push_back({operation, plan, &scene, std::move(builder),
                      std::clamp<size_t>(quarter, 1, kAsyncObjectsPerFrame)});
    Trace::Global().Write("scene", {{"event", "loadStarted"},
                                    {"name", plan->name},
                                    {"buildIndex", buildIndex},
                                    {"mode", "additive"}});
    return operation;
}

void SceneManager::AdvanceAsync() {
    for (AsyncLoad& load : async_) {
        PlanBuilder& builder = *load.builder;
        const size_t total = std::max<size_t>(builder.total(), 1);
        if (builder.created() < builder.total()) {
            builder.CreateSome(load.perFrame);
            // With 3 of 10 objects made this gives 0.27. Finish waits for the next call even when
            // the last object was just made, so 0.9 is seen first.
            load.operation->progress_ = 0.9f * static_cast<float>(builder.created()) / total;
            continue;
        }
        builder.Finish();
        load.operation->progress_ = 1;
        load.operation->done_ = true;
        Trace::Global().Write("scene", {{"event", "loaded"},
                                        {"name", load.plan->name},
                                        {"buildIndex", load.scene->buildIndex()},
                                        {"mode", "additive"}});
    }
    std::erase_if(async_, [](const AsyncLoad& load) { return load.operation->done_; });
}

void SceneManager::OnFrameEnd() {
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        // Cleared before loading, so a LoadScene called by a hook of the new scene is kept for the
        // next frame end.
        pendingLoad_.reset();
        if (const ObjectPlan* plan = project_ ? project_->scene(index) : nullptr) {
            LoadPlanNow(*plan, index);
        }
    }
    AdvanceAsync();
}

}  // namespace platform
