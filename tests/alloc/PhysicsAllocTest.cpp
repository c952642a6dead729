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
        ball.transform().SetPosition(
            {static_cast<float>(i % 6) * 1.5f - 4, 0.5f + static_cast<float>(i / 6), 0});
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
    EXPECT_GT(heard.events, before);
}

}  // namespace
