// The bot keeps each placed collider's world box between frames; whatever moves or reshapes
// the collider must still be seen at once, as a box worked out afresh would see it.

#include "bot/PlacedSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace game;
using namespace platform;

// Makes one change after another to a small tree of objects and, after each, compares two
// long-lived watchers with bounds computed on the spot. The box sits on the part, under the gate,
// and the sphere on the gate itself, so a change to the level or the gate reaches both while one
// to the part reaches only the box. The steps add up: none is undone before the next.
TEST(WatchedCollider, ItsKeptBoxFollowsEveryMoveAndReshapeAndReadsAbsentOnceDestroyed) {
    testing_support::TestWorld w;
    GameObject& level = w.Create("level");
    GameObject& gate = w.Create("gate", &level.transform());
    GameObject& part = w.Create("part", &gate.transform());
    auto& box = part.AddComponent<BoxCollider>();
    auto& ball = gate.AddComponent<SphereCollider>();
    const WatchedCollider watchedBox(&box), watchedBall(&ball);

    const struct {
        const char* change;
        std::function<void()> make;
    } kSteps[] = {
        {"as placed", [] {}},
        {"the level's root moved",
         [&] {
             level.transform().SetPosition({0, 2, 40});
         }},
        {"its own object turned",
         [&] {
             part.transform().SetLocalEulerAngles({0, 30, 0});
         }},
        {"a parent scaled",
         [&] {
             gate.transform().SetLocalScale({2, 1, 3});
         }},
        {"resized",
         [&] {
             box.SetSize({1, 4, 0.5f});
         }},
        {"recentred",
         [&] {
             // The turn is about y and the gate's y scale is 1, so this raises the box's world
             // centre by exactly 1.
             box.SetCenter({0, 1, 0});
         }},
        {"the sphere's radius", [&] { ball.SetRadius(2); }},
        {"moved again after a read",
         [&] {
             level.transform().SetPosition({1, 2, 41});
         }},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.change);
        step.make();
        // Both are read after each step, so the collider a step leaves alone is checked to have
        // kept its bounds.
        for (const WatchedCollider* watched : {&watchedBox, &watchedBall}) {
            const SightBox fresh = ColliderBounds(*watched->get());
            EXPECT_EQ(watched->bounds().min, fresh.min);
            EXPECT_EQ(watched->bounds().max, fresh.max);
        }
    }

    // Only the part goes; the gate is its parent, so the sphere must still be found.
    w.world().DestroyImmediate(part);
    EXPECT_EQ(watchedBox.get(), nullptr);
    EXPECT_EQ(watchedBall.get(), &ball);
}
