#pragma once
// Derives begin / stay / end for trigger overlaps and solid contacts once per step, by
// diffing the sorted set of touching collider pairs with the previous step's, and delivers
// them to the components of both objects. Pairs are keyed by the colliders' physics ids and
// hold object ids, never pointers, so a side that went away is simply skipped.

#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <vector>

class btCollisionWorld;

namespace platform::detail {

class PhysicsScene;

class ContactTracker {
  public:
    ContactTracker();
    // Room for this many touching pairs (and their events) a step; it only ever grows.
    void Reserve(size_t pairs);

    // Reads the touching pairs after a step and queues their events.
    void Collect(PhysicsScene& scene, float contactOffset);
    // Delivers the queued events. Hooks may create, destroy and deactivate anything.
    void Deliver();
    // The collider is about to be freed: its pairs end now, reported to the other side only.
    void Forget(ObjectId collider);

  private:
    enum class Phase : uint8_t { Begin, Stay, End };
    struct Pair {
        uint64_t key = 0;  // lower physics id in the high half
        bool trigger = false;
        uint32_t heard = 0;  // hooks of the objects on both sides, when collected
        ObjectId lo, hi;     // collider components, in key order
        int contactCount = 0;
        std::array<ContactPoint, Collision::kMaxContacts> contacts{};  // normals towards lo
        Vec3 velocityLo, velocityHi;
    };
    struct Event {
        Phase phase;
        Pair pair;
    };

    static bool Before(const Pair& a, const Pair& b);
    void DeliverEvent(const Event& event, ObjectId skip);
    void DeliverSide(const Event& event, bool receiverIsLo);

    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Event> events_;
    bool delivering_ = false;  // a step from inside a hook would rewrite the queue it reads
};

}  // namespace platform::detail
