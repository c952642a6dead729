// The reference flap level per frame, at its own size and with ten times the gates,
// obstacles, machines and spill boxes: the cost per frame should grow no faster than the work.

#include "workload/FlapWorkload.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FlapLevelFrame(benchmark::State& state) {
    workload::FlapWorkload level(workload::Scale{static_cast<int>(state.range(0))});
    level.RunFrames(1200);  // the spill pool in use, boxes asleep and waking
    for ([[maybe_unused]] auto _ : state) level.RunFrames(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlapLevelFrame)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(10)
    ->Iterations(2400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
