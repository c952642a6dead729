// Costs of the frame loop's hot paths: hooks, events and routines.

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform;

namespace {

// Does the same increment through a frame hook, an event listener and a routine, so the benchmarks
// differ in how the call arrives. The hook is there in BM_ResumeRoutines too, so its frames
// include that cost.
class Counter : public Component {
  public:
    int frames = 0;
    void onFrame() override { ++frames; }
    void Hear() { ++frames; }
    // Never returns: each pass waits for a frame before it counts, so one resume adds one.
    Routine EveryFrame() {
        for (;;) {
            co_await WaitForNextFrame();
            ++frames;
        }
    }
};

void BM_FrameWithOnFrameComponents(benchmark::State& state) {
    World world;
    for (int64_t i = 0; i < state.range(0); ++i) world.CreateObject("c").AddComponent<Counter>();
    // Runs untimed, so what new components do only in their first two frames stays out of the
    // result.
    world.RunFrames(2);
    for ([[maybe_unused]] auto _ : state) world.Frame(1.0 / 60);
    // Counts components, not frames: 100 iterations over 10,000 components are 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithOnFrameComponents)->Arg(10000);

// No frame is run here, so frames grows only through Hear. The event is declared after the world
// and so is destroyed before the listeners it points to.
void BM_RaiseEvent(benchmark::State& state) {
    World world;
    Event event("Bench.OnEvent");
    for (int64_t i = 0; i < state.range(0); ++i) {
        event.Add<&Counter::Hear>(&world.CreateObject("c").AddComponent<Counter>());
    }
    for ([[maybe_unused]] auto _ : state) event.Raise();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseEvent)->Arg(100);

void BM_ResumeRoutines(benchmark::State& state) {
    World world;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Counter& c = world.CreateObject("c").AddComponent<Counter>();
        c.StartRoutine(c.EveryFrame());
    }
    world.RunFrames(2);
    for ([[maybe_unused]] auto _ : state) world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

}  // namespace

namespace {

// A world of N root objects, built and then torn down: the teardown should cost about what the
// building did, item for item, at every size (it was quadratic while each removal searched the
// root list from the front).
void BM_WorldBuild(benchmark::State& state) {
    // The world is on the heap so that reset can destroy it inside the pause; constructing the
    // empty world is timed with its objects.
    for ([[maybe_unused]] auto _ : state) {
        auto world = std::make_unique<World>();
        for (int64_t i = 0; i < state.range(0); ++i) world->CreateObject("o");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The mirror of BM_WorldBuild: a world can be torn down only once, so each iteration builds a new
// one untimed.
void BM_WorldTeardown(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        for (int64_t i = 0; i < state.range(0); ++i) world->CreateObject("o");
        state.ResumeTiming();
        world.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldTeardown)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
