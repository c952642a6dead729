#include "alloc/AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

class Listener final : public Component {
  public:
    void onOverlapStay(Collider&) override { ++events; }
    void onContactStay(Collision& c) override { events += c.contactCount; }
    int events = 0;
};

TEST(PhysicsAlloc, SteadyStepsWithOngoingContactsAllocateNothing) {
    testing_support::TestWorld w;
    GameObject& floor = w.Create("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    auto& heard = floor.AddComponent<Listener>();
    GameObject& zone = w.Create("zone");
    zone.AddComponent<BoxCollider>().SetSize({40, 2, 40});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    zone.AddComponent<Listener>();
    for (int i = 0; i < 30; ++i) {
        GameObject& ball = w.Create("ball");
        const int row = i / 6;
        ball.transform().SetPosition(
            {static_cast<float>(i % 6) * 1.5f - 4, 0.5f + static_cast<float>(row), 0});
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<Listener>();
    }
    GameObject& player = w.Create("player");
    player.transform().SetPosition({10, 0.05f, 0});
    auto& cc = player.AddComponent<CharacterController>();
    cc.SetCenter({0, 1, 0});

    RaycastHit hit;
    const auto queries = [&] {
        Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit);
        Physics::SphereCast({0, 5, 3}, 0.3f, {0, -1, 0}, 10, kAllLayers, hit);
        Physics::CheckSphere({0, 0.5f, 0}, 0.5f);
        cc.Move({0.01f, -0.02f, 0});
    };
    for (int i = 0; i < 300; ++i) {
        queries();
        w.Step();
    }
    ASSERT_GT(heard.events, 0);
    const int before = heard.events;
    testing_support::AllocationScope scope;
    for (int i = 0; i < 60; ++i) {
        queries();
        w.Step();
    }
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(scope.bulletCount(), 0u) << "inside Bullet too";
    EXPECT_GT(heard.events, before);
}

class Landings final : public Component {
  public:
    void onContactBegin(Collision&) override { ++begins; }
    void onContactEnd(Collision&) override { ++ends; }
    int begins = 0;
    int ends = 0;
};

// Pooled items: bodies whose colliders sit on the object, on a child (one compound) and in
// a trigger of their own, over a floor that counts their landings.
struct Pool {
    testing_support::TestWorld w;
    GameObject& floor = Floor();
    Landings& landings = *floor.GetComponent<Landings>();

    GameObject& Floor() {
        GameObject& f = w.Create("floor");
        f.transform().SetPosition({0, -0.5f, 0});
        f.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        f.AddComponent<Landings>();
        return f;
    }
    std::vector<GameObject*> Items(bool active) {
        std::vector<GameObject*> items;
        for (int i = 0; i < 8; ++i) {
            GameObject& item = active ? w.Create("item") : w.world().CreateInactiveObject("item");
            item.AddComponent<SphereCollider>().SetRadius(0.5f);
            item.AddComponent<Rigidbody>().SetFreezeRotation(true);
            auto& sensor = item.AddComponent<SphereCollider>();
            sensor.SetRadius(1.0f);
            sensor.SetTrigger(true);
            GameObject& handle = w.Create("handle", &item.transform());
            handle.transform().SetLocalPosition({0, 0.75f, 0});
            handle.AddComponent<BoxCollider>().SetSize({0.2f, 0.5f, 0.2f});
            items.push_back(&item);
        }
        return items;
    }
    // In the air over the floor, falling.
    void Drop(const std::vector<GameObject*>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            items[i]->transform().SetPosition({static_cast<float>(i) * 2 - 7, 1, 0});
            items[i]->SetActive(true);
            items[i]->GetComponent<Rigidbody>()->SetVelocity({0, -2, 0});
        }
    }
};

// Switched off and on again and again after their first return.
TEST(PhysicsAlloc, ReactivatedBodiesReuseWhatTheyKeptAndAllocateNothing) {
    Pool pool;
    testing_support::TestWorld& w = pool.w;
    Landings& landings = pool.landings;
    const std::vector<GameObject*> items = pool.Items(true);
    // Off at rest on the floor (their contacts end), back on in the air, landed again.
    const auto spill = [&] {
        for (GameObject* item : items) item->SetActive(false);
        w.Step();
        pool.Drop(items);
        w.Step(60);
    };
    spill();  // the first return may still size the scene's containers
    const int begins = landings.begins, ends = landings.ends;
    testing_support::AllocationScope scope;
    for (int i = 0; i < 5; ++i) spill();
    EXPECT_EQ(scope.count(), 0u);
    // Inside Bullet too: parked objects keep their broadphase proxies, and what pairs with a
    // compound make and free is recycled.
    EXPECT_EQ(scope.bulletCount(), 0u);
    EXPECT_EQ(landings.begins - begins, 5 * static_cast<int>(items.size()));
    EXPECT_EQ(landings.ends - ends, 5 * static_cast<int>(items.size()));
    for (GameObject* item : items) EXPECT_NEAR(item->transform().position().y, 0.5f, 0.02f);
}

// Made inactive, as a pool makes them, they are ready before they are first needed. The world
// has held as many pairs once, with other items, so its pair table has the room already.
TEST(PhysicsAlloc, TheFirstActivationOfObjectsMadeInactiveAllocatesNothing) {
    Pool pool;
    const std::vector<GameObject*> cold = pool.Items(false);
    const std::vector<GameObject*> others = pool.Items(true);
    pool.Drop(others);
    pool.w.Step(60);
    for (GameObject* item : others) item->SetActive(false);
    pool.w.Step();
    const int begins = pool.landings.begins;
    testing_support::AllocationScope scope;
    pool.Drop(cold);
    pool.w.Step(60);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(scope.bulletCount(), 0u) << "inside Bullet";
    EXPECT_EQ(pool.landings.begins - begins, static_cast<int>(cold.size()));
    for (GameObject* item : cold) EXPECT_NEAR(item->transform().position().y, 0.5f, 0.02f);
}

// Hundreds of pooled bodies landing together, more manifolds awake at once than the world has
// ever held: Bullet's island lists were sized by doubling as such a heap first came, and the
// lists once grown are held for the rest of the run, so a soak grew whenever a heap drawn anew
// outdid the ones before. The scene sizes them with its bodies when they come.
TEST(PhysicsAlloc, AHeapLargerThanAnyBeforeLandingAtOnceAllocatesNothing) {
    testing_support::TestWorld w;
    GameObject& floor = w.Create("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({80, 1, 80});
    constexpr int kSide = 24;
    std::vector<GameObject*> items;
    for (int i = 0; i < kSide * kSide; ++i) {
        GameObject& item = w.world().CreateInactiveObject("item");
        item.AddComponent<SphereCollider>().SetRadius(0.5f);
        item.AddComponent<Rigidbody>();
        items.push_back(&item);
    }
    const auto place = [&](float height) {
        for (size_t i = 0; i < items.size(); ++i) {
            const size_t column = i % kSide, row = i / kSide;
            const auto x = static_cast<float>(column), z = static_cast<float>(row);
            items[i]->transform().SetPosition({x * 1.5f - 18, height, z * 1.5f - 18});
            items[i]->SetActive(true);
        }
    };
    // Out once in the air, apart, so that the world's own lists have met them all.
    place(20);
    w.Step();
    for (GameObject* item : items) item->SetActive(false);
    w.Step();
    testing_support::AllocationScope scope;
    place(0.6f);
    w.Step(30);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(scope.bulletCount(), 0u) << "inside Bullet";
    for (GameObject* item : items) EXPECT_NEAR(item->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
