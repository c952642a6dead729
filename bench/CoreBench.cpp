// Costs of the frame loop's hot paths: hooks, events and routines.

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform;

namespace {

class Counter : public Component {
  public:
    int frames = 0;
    void onFrame() override { ++frames; }
    void Hear() { ++frames; }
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
    world.RunFrames(2);
    for (auto _ : state) world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithOnFrameComponents)->Arg(10000);

void BM_RaiseEvent(benchmark::State& state) {
    World world;
    Event event("Bench.OnEvent");
    for (int64_t i = 0; i < state.range(0); ++i) {
        event.Add<&Counter::Hear>(&world.CreateObject("c").AddComponent<Counter>());
    }
    for (auto _ : state) event.Raise();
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
    for (auto _ : state) world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

}  // namespace
