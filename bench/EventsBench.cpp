// Contact event cost: 300 balls resting on a floor, kept awake, so every step has 300
// touching pairs. With no listener the pairs are still tracked but no event is queued or
// delivered; with a stay listener on every ball each step delivers 300 stays.

#include "platform/EngineSystems.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform;

namespace {

class StayCounter final : public Component {
  public:
    void onContactStay(Collision& c) override { stays += c.contactCount > 0 ? 1 : 0; }
    int64_t stays = 0;
};

void BM_Step300RestingPairs(benchmark::State& state) {
    const bool listening = state.range(0) != 0;
    auto world = std::make_unique<World>();
    InstallEngineSystems(*world);
    GameObject& floor = world->CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    std::vector<StayCounter*> counters;
    for (int i = 0; i < 300; ++i) {
        GameObject& ball = world->CreateObject("ball");
        const int row = i / 20;
        ball.transform().SetPosition(
            {static_cast<float>(i % 20) * 2 - 20, 0.5f, static_cast<float>(row) * 2 - 15});
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>().SetSleepThreshold(0);
        if (listening) counters.push_back(&ball.AddComponent<StayCounter>());
    }
    world->RunFrames(60);
    PhysicsWorld& physics = PhysicsWorld::Of(*world);
    for ([[maybe_unused]] auto _ : state) physics.OnSimulate(0.02f);
    int64_t stays = 0;
    for (const StayCounter* c : counters) stays += c->stays;
    state.counters["stays_per_step"] =
        benchmark::Counter(static_cast<double>(stays), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Step300RestingPairs)
    ->ArgName("listening")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
