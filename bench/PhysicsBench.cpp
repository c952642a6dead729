// Step and query costs of the physics layer on scenes of the size the game's levels reach.

#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

// 500 dynamic bodies over a floor with 200 trigger volumes among them, settled for a second.
std::unique_ptr<World> BusyWorld() {
    auto world = std::make_unique<World>();
    InstallEngineSystems(*world);
    GameObject& floor = world->CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    for (int i = 0; i < 200; ++i) {
        GameObject& zone = world->CreateObject("zone");
        const int row = i / 20;
        zone.transform().SetPosition(
            {static_cast<float>(i % 20) * 4 - 40, 1, static_cast<float>(row) * 4 - 20});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
    }
    for (int i = 0; i < 500; ++i) {
        GameObject& ball = world->CreateObject("ball");
        const int layer = i / 250;
        ball.transform().SetPosition({static_cast<float>(i % 25) * 3 - 37,
                                      1 + static_cast<float>(layer) * 2,
                                      static_cast<float>((i / 25) % 10) * 4 - 20});
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
    }
    world->RunFrames(60);
    return world;
}

void BM_PhysicsStep500Bodies200Triggers(benchmark::State& state) {
    auto world = BusyWorld();
    PhysicsWorld& physics = PhysicsWorld::Of(*world);
    for ([[maybe_unused]] auto _ : state) physics.OnSimulate(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep500Bodies200Triggers)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
    auto world = BusyWorld();
    RaycastHit hit;
    float x = -30;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(
            Physics::Raycast({x, 10, -5}, {0.1f, -1, 0.2f}, 50, kAllLayers, hit));
        x = x > 30 ? -30 : x + 0.37f;
    }
}
BENCHMARK(BM_PhysicsRaycast);

void BM_PhysicsSphereCast(benchmark::State& state) {
    auto world = BusyWorld();
    RaycastHit hit;
    float x = -30;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(
            Physics::SphereCast({x, 10, -5}, 0.5f, {0.1f, -1, 0.2f}, 50, kAllLayers, hit));
        x = x > 30 ? -30 : x + 0.37f;
    }
}
BENCHMARK(BM_PhysicsSphereCast);

// N static colliders switched off together, then a second of play while they wait. Each
// waits on a point of its own, so the cost grows with N; piled on one point, every newcomer
// met all the others in the broadphase and N of them cost N squared.
void BM_DeactivateStaticColliders(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    World world;
    InstallEngineSystems(world);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < n; ++i) {
        GameObject& box = world.CreateObject("box");
        const int row = i / 200;
        box.transform().SetPosition(
            {static_cast<float>(i % 200) * 3, 0, static_cast<float>(row) * 3});
        box.AddComponent<BoxCollider>();
        boxes.push_back(&box);
    }
    world.RunFrames(1);
    for ([[maybe_unused]] auto _ : state) {
        for (GameObject* box : boxes) box->SetActive(false);
        world.RunFrames(60);
        state.PauseTiming();
        for (GameObject* box : boxes) box->SetActive(true);
        world.RunFrames(1);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeactivateStaticColliders)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
