#pragma once
// Derives begin / stay / end for trigger overlaps and solid contacts once per step, by
// diffing the touching collider pairs with the previous step's, and delivers them to the
// components of both objects. Pairs are keyed by the colliders' physics ids and hold object
// ids, never pointers, so a side that went away is simply skipped.
//
// The tracked list is kept in key order. A pair whose two sides sleep was skipped by Bullet,
// its points as they were, so it stays as it is: only the pairs of awake objects are read
// again, sorted and merged in, and the list is rewritten only on a step that a pair began or
// ended.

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
        uint64_t seen = 0;  // the last step it was found touching
    };
    struct Event {
        Phase phase;
        Pair pair;
    };

    static bool Before(const Pair& a, const Pair& b);
    static bool Same(const Pair& a, const Pair& b) {
        return a.key == b.key && a.trigger == b.trigger;
    }
    // The tracked pair with this key, or null.
    Pair* Tracked(uint64_t key, bool trigger);
    void Queue(Phase phase, const Pair& pair);
    // A tracked pair found again between two sleeping objects: it stays as it was.
    void KeepResting(Pair& pair, uint32_t heard, size_t& found);
    void NextGeneration();
    void DeliverEvent(const Event& event, ObjectId skip);
    void DeliverSide(const Event& event, bool receiverIsLo);

    std::vector<Pair> awake_;    // this step's pairs of awake objects, then sorted
    std::vector<Pair> tracked_;  // every touching pair, in key order
    std::vector<Pair> merged_;   // scratch for a step that changes the tracked list
    std::vector<Event> events_;
    uint64_t step_ = 0;
    // Bumped whenever tracked_ is rewritten; a manifold holding this number (in Bullet's spare
    // companion fields, which only its serializer reads) knows its pair's index in tracked_.
    // Bullet's new manifolds start at 0.
    int generation_ = 1;
    bool delivering_ = false;  // a step from inside a hook would rewrite the queue it reads
};

}  // namespace platform::detail
