// Content costs: planning a 2,000-object template, instantiating it, and cloning the live
// copy, reported per object.

#include "platform/EngineSystems.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class BenchPart : public platform::Component {
  public:
    int32_t amount = 0;
    float speed = 0;
    platform::Vec3 offset;
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Transform> parent;
};

// The names are the keys that Part writes under fields, so the two have to change together.
SKIPPERHOP_COMPONENT(BenchPart, "BenchPart") {
    t.Field("amount", &BenchPart::amount);
    t.Field("speed", &BenchPart::speed);
    t.Field("offset", &BenchPart::offset);
    t.Field("root", &BenchPart::root);
    t.Field("parent", &BenchPart::parent);
}

constexpr int kGroups = 40;
constexpr int kPerGroup = 49;
// One root, 40 groups and 40 * 49 = 1,960 items. The per_object counters divide by this, so it
// must match what LevelDocument builds.
constexpr int kObjects = 1 + kGroups + kGroups * kPerGroup;  // 2,001

// Returns an array even for the one component. The offset {i, 0, 1} also becomes an array, since
// nlohmann makes an object only from pairs that start with a string.
json Part(int i, const std::string& parentPath) {
    return json::array({{{"type", "BenchPart"},
                         {"fields",
                          {{"amount", i},
                           {"speed", i * 0.5},
                           {"offset", {i, 0, 1}},
                           {"root", "Level"},
                           {"parent", parentPath}}}}});
}

json LevelDocument() {
    json groups = json::array();
    for (int g = 0; g < kGroups; ++g) {
        const std::string groupName = "Group" + std::to_string(g);
        json children = json::array();
        for (int c = 0; c < kPerGroup; ++c) {
            // Item 7 of group 3 is placed at (7, 0, 3) with the parent path Level/Group3. Item
            // names repeat in every group, so only the path through the group tells them apart.
            children.push_back({{"name", "Item" + std::to_string(c)},
                                {"transform", {{"position", {c, 0, g}}}},
                                {"components", Part(c, "Level/" + groupName)}});
        }
        groups.push_back(
            {{"name", groupName}, {"components", Part(g, "Level")}, {"children", children}});
    }
    return {{"root", {{"name", "Level"}, {"components", Part(0, "Level")}, {"children", groups}}}};
}

// Registers BenchPart before a document that names it is planned. Each benchmark call makes its
// own Setup, so registering into the global registry again must do no harm.
struct Setup {
    Setup() : db(".", platform::ProjectSettings()) {
        platform::RegisterBuiltinComponents();
        SKIPPERHOP_REGISTER(platform::TypeRegistry::Global(), BenchPart);
    }
    platform::AssetDatabase db;
};

// The JSON is built before the loop, so an iteration times the planning and the release of the
// plan when level leaves scope.
void BM_PlanTemplate2000(benchmark::State& state) {
    Setup setup;
    const json doc = LevelDocument();
    for ([[maybe_unused]] auto _ : state) {
        auto level = platform::Template::FromDocument(setup.db, "templates/Level.json", doc);
        benchmark::DoNotOptimize(level.get());
    }
    state.counters["objects"] = kObjects;
    // The rate multiplies by the iterations and divides by the time, and kInvert turns it into
    // time per object: 10 iterations in 20 ms are about a million objects a second, so about 1 us
    // each.
    state.counters["per_object"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanTemplate2000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate2000(benchmark::State& state) {
    Setup setup;
    auto level =
        platform::Template::FromDocument(setup.db, "templates/Level.json", LevelDocument());
    platform::World world;
    platform::InstallEngineSystems(world);
    for ([[maybe_unused]] auto _ : state) {
        platform::GameObject& copy = platform::Instantiate(*level);
        // The copy is destroyed untimed and at once, so copies do not pile up in the world from
        // one iteration to the next.
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateTemplate2000)->Unit(benchmark::kMillisecond);

// The original stays in the world throughout, so every iteration copies the same live tree instead
// of working from the plan.
void BM_CloneLive2000(benchmark::State& state) {
    Setup setup;
    auto level =
        platform::Template::FromDocument(setup.db, "templates/Level.json", LevelDocument());
    platform::World world;
    platform::InstallEngineSystems(world);
    platform::GameObject& original = platform::Instantiate(*level);
    for ([[maybe_unused]] auto _ : state) {
        platform::GameObject& copy = platform::Instantiate(original);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CloneLive2000)->Unit(benchmark::kMillisecond);

}  // namespace
