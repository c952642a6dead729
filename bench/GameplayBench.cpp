// One frame of the practice level in play on the shipped content: the character flapping
// through it with its trail, the machines draining the stack, the pools and the physics.

#include "flow/GameManager.h"
#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Statics.h"
#include "shipped/ShippedGame.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace platform;

namespace {

constexpr int kPracticeLevel = 4;
constexpr int kTapPeriod = 60;
// Long enough to pass both machines and the obstacle, then the run starts over.
constexpr int kRunFrames = 1000;

// Owns one game world and plays it in runs of kRunFrames frames. A caller checks ready first,
// since Restart and Frame both use the world.
class PracticeRun {
  public:
    PracticeRun() {
        Statics::ResetAll();
        folder_ = std::filesystem::temp_directory_path() / "skipperhop-gameplay-bench";
        std::filesystem::create_directories(folder_);
        DataFolder::SetPersistent(folder_);
        Log::SetQuiet(true);
        game::RegisterTypes();
        project_ = ContentProject::Open(SKIPPERHOP_SOURCE_CONTENT_DIR).value_or(nullptr);
        // Leaves world_ null, which is how ready reports that the content did not open.
        if (!project_) return;
        world_ = bench::OpenShippedGameAt(project_, kPracticeLevel);
        Restart();
    }
    ~PracticeRun() {
        // The world goes first, while the statics and the data folder its objects may use are
        // still there.
        world_.reset();
        Statics::ResetAll();
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool ready() const { return world_ != nullptr; }
    bool runOver() const { return frame_ >= kRunFrames; }

    // Works from either state: a run still going is first finished as lost, one already over goes
    // straight to PlayAgain. Resetting frame_ makes the new run start with a tap.
    void Restart() {
        game::GameManager& gm = *game::GameManager::Instance;
        if (!gm.gameOver()) {
            world_->clock().time += 1;  // past the finish guard
            gm.LevelFinish(false);
        }
        gm.PlayAgain();
        world_->RunFrames(1);
        gm.StartGame();
        frame_ = 0;
    }

    void Frame() {
        // Frames 0, 60, 120 and so on press and the frame after each releases. Input is queued
        // before the world's frame so that this frame can take it.
        const int phase = frame_++ % kTapPeriod;
        if (phase == 0) world_->input().QueuePointerDown({540, 300});
        if (phase == 1) world_->input().QueuePointerUp({540, 300});
        world_->Frame(world_->HeadlessDelta());
    }

  private:
    std::filesystem::path folder_;
    std::shared_ptr<ContentProject> project_;
    std::unique_ptr<World> world_;
    int frame_ = 0;
};

void BM_PracticeLevelFrame(benchmark::State& state) {
    PracticeRun run;
    if (!run.ready()) {
        state.SkipWithError("the shipped content did not open");
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        // Checked before the frame, so an iteration that restarts still times exactly one frame of
        // play.
        if (run.runOver()) {
            state.PauseTiming();
            run.Restart();
            state.ResumeTiming();
        }
        run.Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PracticeLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
