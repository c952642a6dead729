// Level 1 of the shipped content: one frame in play, and building the level with its
// staircase (the preparation that instantiates it and the first frame that builds the steps).
// The walking level: one frame of walking, with its platform, movers and crates running.

#include "flow/GameManager.h"
#include "flow/Player.h"
#include "game/GameTypes.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/KeyCode.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Statics.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Game {
    Game() {
        platform::Statics::ResetAll();
        platform::DataFolder::SetPersistent(std::filesystem::temp_directory_path() /
                                            "skipperhop-bench");
        game::RegisterTypes();
        auto project =
            platform::ContentProject::Open(SKIPPERHOP_SOURCE_CONTENT_DIR).value_or(nullptr);
        world = std::make_unique<platform::World>();
        platform::InstallEngineSystems(*world);
        platform::SceneManager& scenes = platform::SceneManager::Of(*world);
        scenes.SetProject(project);
        scenes.LoadSceneNow(0);
        world->RunFrames(3);
    }
    ~Game() {
        world.reset();
        platform::Statics::ResetAll();
    }
    game::GameManager& gm() const { return *game::GameManager::Instance; }
    std::unique_ptr<platform::World> world;
};

void BM_Level1FrameInPlay(benchmark::State& state) {
    Game g;
    g.gm().StartGame();
    // Well into the level, rolling between the first gates.
    g.world->RunFrames(200);
    for ([[maybe_unused]] auto _ : state) {
        g.world->RunFrames(1);
        if (g.gm().gameOver()) {
            state.SkipWithError("the level ended during the benchmark");
            break;
        }
    }
}
BENCHMARK(BM_Level1FrameInPlay)->Iterations(600);

void BM_WalkingLevelFrame(benchmark::State& state) {
    Game g;
    g.gm().player->level = 5;
    g.gm().NextLevel();
    g.world->RunFrames(3);
    g.gm().StartGame();
    // Walking up the ramp and the stairs while the platform shuttles and the lantern swings;
    // the benchmark ends on the plateau beyond the stairs, short of its far edge.
    g.world->input().QueueKeyDown(platform::KeyCode::UpArrow);
    g.world->RunFrames(60);
    for ([[maybe_unused]] auto _ : state) {
        g.world->RunFrames(1);
        if (g.gm().gameOver()) {
            state.SkipWithError("the level ended during the benchmark");
            break;
        }
    }
}
BENCHMARK(BM_WalkingLevelFrame)->Iterations(240);

void BM_BuildLevel1WithStaircase(benchmark::State& state) {
    Game g;
    for ([[maybe_unused]] auto _ : state) {
        g.gm().player->level = 1;
        g.gm().NextLevel();     // destroys the old instance and builds the level
        g.world->RunFrames(1);  // the ending's first frame builds the 51 steps
    }
}
BENCHMARK(BM_BuildLevel1WithStaircase)->Unit(benchmark::kMillisecond);

}  // namespace
