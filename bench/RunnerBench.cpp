// The pipe-track level of the shipped content: one frame of riding it with a swipe under way
// (the runner's two surface rays against the track mesh, the gates, the trail).

#include "flow/GameManager.h"
#include "flow/Player.h"
#include "game/GameTypes.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Statics.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPipeRun = 8;

void BM_PipeTrackFrameInPlay(benchmark::State& state) {
    platform::Statics::ResetAll();
    platform::DataFolder::SetPersistent(std::filesystem::temp_directory_path() /
                                        "skipperhop-bench");
    game::RegisterTypes();
    auto project = platform::ContentProject::Open(SKIPPERHOP_SOURCE_CONTENT_DIR).value_or(nullptr);
    auto world = std::make_unique<platform::World>();
    platform::InstallEngineSystems(*world);
    platform::SceneManager& scenes = platform::SceneManager::Of(*world);
    scenes.SetProject(project);
    scenes.LoadSceneNow(0);
    world->RunFrames(3);
    game::GameManager& gm = *game::GameManager::Instance;
    gm.player->level = kPipeRun;
    gm.NextLevel();
    world->RunFrames(2);
    gm.StartGame();
    world->RunFrames(30);
    // The finger is down and keeps moving a little to the left and back, so every frame
    // steers and slides.
    platform::Vec2 at{540, 600};
    world->input().QueuePointerDown(at);
    world->RunFrames(1);
    int frame = 0;
    for ([[maybe_unused]] auto _ : state) {
        at.x += (frame++ / 20) % 2 == 0 ? -4.0f : 4.0f;
        world->input().QueuePointerMove(at);
        world->RunFrames(1);
        if (gm.gameOver()) {
            state.SkipWithError("the level ended during the benchmark");
            break;
        }
    }
    world.reset();
    platform::Statics::ResetAll();
}
BENCHMARK(BM_PipeTrackFrameInPlay)->Iterations(600);

}  // namespace
