// One drawn frame of a busy level (gates, a windmill, hills, the stack and its coins) in the
// real OpenGL renderer at the game's 540x960, with the sun's shadows off and on. The world is
// held still; only drawing is timed, up to glFinish so the GPU's (or Mesa's) work is counted.
//
//   xvfb-run -a -s '-screen 0 1024x1024x24' env LIBGL_ALWAYS_SOFTWARE=1
//       build/default/bench/skipperhop_render_bench   (one line)

#include "flow/GameManager.h"
#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/core/World.h"
#include "platform/frontend/sdl_gl/SceneRenderer.h"
#include "platform/frontend/sdl_gl/UiRenderer.h"
#include "platform/render/OutputLists.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Statics.h"
#include "shipped/ShippedGame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace platform;

namespace {

constexpr int kWidth = 540, kHeight = 960;
// Course 4: gates, machines, the windmill and the staircase.
constexpr int kBusyLevel = 4;
constexpr int kFramesIn = 420;

class BusyLevel {
  public:
    BusyLevel() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("no display: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ =
            SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);

        Statics::ResetAll();
        folder_ = std::filesystem::temp_directory_path() / "skipperhop-render-bench";
        std::filesystem::create_directories(folder_);
        DataFolder::SetPersistent(folder_);
        Log::SetQuiet(true);
        game::RegisterTypes();
        project_ = ContentProject::Open(SKIPPERHOP_SOURCE_CONTENT_DIR).value_or(nullptr);
        if (!project_) {
            error_ = "the shipped content did not open";
            return;
        }
        world_ = bench::OpenShippedGameAt(project_, kBusyLevel);
        game::GameManager::Instance->StartGame();
        world_->RunFrames(kFramesIn);
        if (Status started = scene_.Init(); !started) error_ = started.error();
        if (Status started = ui_.Init(); !started) error_ = started.error();
    }
    ~BusyLevel() {
        world_.reset();
        Statics::ResetAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    const std::string& error() const { return error_; }

    void Draw(bool shadows) {
        scene_.SetShadows(shadows);
        scene_.Draw(*world_, OutputLists::Of(*world_), {}, kWidth, kHeight);
        const OutputLists& lists = OutputLists::Of(*world_);
        const SceneRenderer::View& view = scene_.view();
        ui_.Draw(*world_, SKIPPERHOP_SOURCE_CONTENT_DIR, kWidth, kHeight, lists.texts.members(),
                 {view.viewProjection, view.position, SceneRenderer::kFieldOfView});
        glFinish();
    }

  private:
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::filesystem::path folder_;
    std::shared_ptr<ContentProject> project_;
    std::unique_ptr<World> world_;
    SceneRenderer scene_;
    UiRenderer ui_;
};

void BM_BusyLevelFrame(benchmark::State& state) {
    // The renderer's GL objects must go before the context, so the level lives in this call.
    BusyLevel level;
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    const bool shadows = state.range(0) != 0;
    level.Draw(shadows);  // uploads the meshes and fonts once, outside the timing
    for ([[maybe_unused]] auto _ : state) level.Draw(shadows);
}
BENCHMARK(BM_BusyLevelFrame)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
