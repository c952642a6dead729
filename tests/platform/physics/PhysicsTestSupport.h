/*
 * Provides the tally and the scene pieces that the physics tests share. A recorder attached to an
 * object turns the hooks it receives into counts and keeps details of the latest contact, which a
 * test reads after stepping. The builders return references to objects created in the given world,
 * so those must not be used once the world is gone.
 */
#pragma once
// Shared pieces of the physics tests: a component that counts every contact hook, and
// builders for the few shapes the tests place.

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <string>

namespace physics_test {

// Tests fill this by position, so changing the order of the fields would silently change their
// expected values.
struct Counts {
    int overlapBegin = 0, overlapStay = 0, overlapEnd = 0;
    int contactBegin = 0, contactStay = 0, contactEnd = 0;
    bool operator==(const Counts&) const = default;
};

class ContactRecorder final : public platform::Component {
  public:
    void onOverlapBegin(platform::Collider&) override { ++counts.overlapBegin; }
    void onOverlapStay(platform::Collider&) override { ++counts.overlapStay; }
    void onOverlapEnd(platform::Collider&) override { ++counts.overlapEnd; }
    void onContactBegin(platform::Collision& c) override {
        ++counts.contactBegin;
        last = c;
        // Lets a test work out how many stays should follow. A later begin overwrites it.
        beginStep = platform::PhysicsWorld::Of(gameObject().world()).stepCount();
    }
    void onContactStay(platform::Collision& c) override {
        ++counts.contactStay;
        last = c;
    }
    void onContactEnd(platform::Collision& c) override {
        ++counts.contactEnd;
        // The other object can be null here, in which case the name is left empty.
        endOther = c.gameObject ? c.gameObject->name() : "";
    }

    Counts counts;
    // The most recent begin or stay, copied; an end does not touch it.
    platform::Collision last;
    // -1 until a first contact begins.
    int64_t beginStep = -1;
    std::string endOther;
};

// The size is the full extent: a height of 1 centred at y = -0.5 puts the top at 0. There is no
// rigidbody, so the box is static until a test adds one.
inline platform::GameObject& Box(testing_support::TestWorld& w, std::string name, platform::Vec3 at,
                                 platform::Vec3 size, bool trigger = false) {
    platform::GameObject& o = w.Create(std::move(name));
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

// Dynamic unless asked otherwise. With a radius of 0.5 it rests at y = 0.5 on a floor whose top is
// at 0.
inline platform::GameObject& Ball(testing_support::TestWorld& w, std::string name,
                                  platform::Vec3 at, bool kinematic = false) {
    platform::GameObject& o = w.Create(std::move(name));
    o.transform().SetPosition(at);
    o.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    o.AddComponent<platform::Rigidbody>().SetKinematic(kinematic);
    return o;
}

}  // namespace physics_test
