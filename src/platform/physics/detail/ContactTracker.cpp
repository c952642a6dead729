/*
 * Turns the touching manifolds Bullet holds into begin, stay and end events for pairs of
 * colliders, and calls the matching hooks on their components. Collect compares the manifolds with
 * the sorted list of pairs known from earlier steps, updates that list and queues events; Deliver
 * then plays the queue and empties it. Collect must not run while Deliver is calling hooks. Forget
 * stands outside this cycle: it drops one collider's pairs and tells the other sides at once. A
 * step stamp on each pair shows whether it was met this step, and a generation number shows
 * whether the list positions remembered by manifolds still hold.
 */
#include "platform/physics/detail/ContactTracker.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <limits>

namespace platform::detail {

namespace {

// An id resolves only to the object it was taken from, so the cast needs no check.
Collider* ResolveCollider(ObjectId id) {
    return static_cast<Collider*>(Object::Resolve(id));
}

// The hooks live on the objects that hear a collider's events: its own, and its body's.
uint32_t HeardBy(const Collider& collider) {
    uint32_t hooks = collider.gameObject().liveHooks();
    if (const Rigidbody* rb = collider.attachedRigidbody();
        rb && &rb->gameObject() != &collider.gameObject()) {
        hooks |= rb->gameObject().liveHooks();
    }
    return hooks;
}

// A collider that no longer resolves gives 0, so no end event is queued on its behalf.
uint32_t HeardBy(ObjectId collider) {
    const Collider* c = ResolveCollider(collider);
    return c ? HeardBy(*c) : 0;
}

// The phase is an index into the tables, so Phase must keep the order begin 0, stay 1, end 2;
// Collect passes a plain 2 for the end.
uint32_t HookOf(bool trigger, int phase) {
    constexpr uint32_t kOverlap[] = {kHookOverlapBegin, kHookOverlapStay, kHookOverlapEnd};
    constexpr uint32_t kContact[] = {kHookContactBegin, kHookContactStay, kHookContactEnd};
    return trigger ? kOverlap[phase] : kContact[phase];
}

}  // namespace

ContactTracker::ContactTracker() {
    Reserve(256);
}

void ContactTracker::Reserve(size_t pairs) {
    // Only the room in tracked_ is asked about; a smaller request returns here, so nothing
    // shrinks.
    if (tracked_.capacity() >= pairs) return;
    awake_.reserve(pairs);
    tracked_.reserve(pairs);
    merged_.reserve(pairs);
    events_.reserve(pairs);
}

// The order of the tracked list and of the events: by key, then solid before trigger. The same two
// colliders can thus have a solid and a trigger entry side by side, and a collider turned into a
// trigger ends the one and begins the other.
bool ContactTracker::Before(const Pair& a, const Pair& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.trigger < b.trigger;
}

// Binary search, so its comparison must agree with Before. The pointer points into tracked_ and
// holds only until that list is rewritten or erased from.
ContactTracker::Pair* ContactTracker::Tracked(uint64_t key, bool trigger) {
    auto it = std::lower_bound(tracked_.begin(), tracked_.end(), key,
                               [trigger](const Pair& p, uint64_t k) {
                                   return p.key != k ? p.key < k : p.trigger < trigger;
                               });
    return it != tracked_.end() && it->key == key && it->trigger == trigger ? &*it : nullptr;
}

void ContactTracker::Queue(Phase phase, const Pair& pair) {
    // Only events that some component listens to are queued; the pairs are kept either way,
    // so a listener that arrives later hears the pair from the next step on.
    if (pair.heard & HookOf(pair.trigger, static_cast<int>(phase)))
        events_.push_back({phase, pair});
}

void ContactTracker::NextGeneration() {
    // Never 0, which every new manifold holds.
    generation_ = generation_ == std::numeric_limits<int>::max() ? 1 : generation_ + 1;
}

// Carries a sleeping pair over to this step without reading its points again: the pair keeps those
// of its last awake reading. The count in found is of pairs, not manifolds, because Collect
// compares it with the size of the tracked list.
void ContactTracker::KeepResting(Pair& pair, uint32_t heard, size_t& found) {
    if (pair.seen == step_) return;  // another manifold of the same pair came first
    pair.seen = step_;
    ++found;
    pair.heard = heard;
    // Both sides are asleep, so the velocities of the last awake reading must not reach the stay
    // event.
    pair.velocityLo = pair.velocityHi = {};
    Queue(Phase::Stay, pair);
}

void ContactTracker::Collect(PhysicsScene& scene, float contactOffset) {
    PLATFORM_ASSERT(!delivering_, "a physics step began inside a contact or overlap hook");
    ++step_;
    awake_.clear();
    size_t found = 0;  // tracked pairs found touching again
    btDispatcher& dispatcher = *scene.bullet().getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const bool resting = !manifold.getBody0()->isActive() && !manifold.getBody1()->isActive();
        // A resting manifold already matched to its pair costs two reads.
        if (resting && manifold.m_companionIdA == generation_) {
            // The index is good only because the generation matched: whatever moves entries of
            // tracked_ also starts a new generation.
            Pair& kept = tracked_[static_cast<size_t>(manifold.m_companionIdB)];
            KeepResting(kept, HeardBy(kept.lo) | HeardBy(kept.hi), found);
            continue;
        }
        // A manifold can hold points whose surfaces are still apart. With an offset of 0.01, a
        // point at distance 0.02 is passed over and one at -0.003 counts as touching.
        int touching = -1;
        for (int p = 0; p < manifold.getNumContacts() && touching < 0; ++p) {
            if (manifold.getContactPoint(p).getDistance() <= contactOffset) touching = p;
        }
        if (touching < 0) continue;
        const btManifoldPoint& first = manifold.getContactPoint(touching);
        // The first touching point's child indices choose the colliders for the whole manifold.
        const ColliderRecord* a = scene.ColliderOf(manifold.getBody0(), first.m_index0);
        const ColliderRecord* b = scene.ColliderOf(manifold.getBody1(), first.m_index1);
        if (!a || !b || a->owner() == b->owner()) continue;

        const bool trigger = a->trigger || b->trigger;
        const Motion ma = a->motion(), mb = b->motion();
        // Overlaps need something that moves; solid contacts need a simulated body.
        if (trigger && ma == Motion::Static && mb == Motion::Static) continue;
        // So a kinematic body resting on static ground gives no contact, while the same body
        // inside a static trigger does give an overlap.
        if (!trigger && ma != Motion::Dynamic && mb != Motion::Dynamic) continue;

        // The lower id goes in the top half of the key, so the pair gets one key whichever body
        // Bullet puts first: ids 3 and 7 give 3 * 2^32 + 7 both ways.
        const bool aIsLo = a->id < b->id;
        const ColliderRecord& lo = aIsLo ? *a : *b;
        const ColliderRecord& hi = aIsLo ? *b : *a;
        const uint64_t key = (static_cast<uint64_t>(lo.id) << 32) | hi.id;
        const uint32_t heard = HeardBy(*lo.collider) | HeardBy(*hi.collider);

        // Both sides asleep: Bullet skipped the pair and its points are the ones tracked. The
        // manifold remembers where its pair sits until the tracked list is next rewritten.
        if (resting) {
            // A resting manifold whose pair is not tracked yet falls through and is read like an
            // awake one, so that the pair can begin.
            if (Pair* kept = Tracked(key, trigger)) {
                manifold.m_companionIdA = generation_;
                manifold.m_companionIdB = static_cast<int>(kept - tracked_.data());
                KeepResting(*kept, heard, found);
                continue;
            }
        }

        Pair& pair = awake_.emplace_back();
        pair.key = key;
        pair.trigger = trigger;
        pair.lo = lo.componentId;
        pair.hi = hi.componentId;
        pair.heard = heard;

        // Velocities and points are gathered only when a contact hook will hear them.
        if (!trigger && (pair.heard & kHookContacts)) {
            pair.velocityLo = scene.VelocityOf(lo);
            pair.velocityHi = scene.VelocityOf(hi);
            // Bullet's normal points from body1 towards body0.
            const float towardsLo = aIsLo ? 1.0f : -1.0f;
            for (int p = 0;
                 p < manifold.getNumContacts() && pair.contactCount < Collision::kMaxContacts;
                 ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > contactOffset) continue;
                ContactPoint& out = pair.contacts[static_cast<size_t>(pair.contactCount++)];
                out.point =
                    FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                // Stored pointing towards lo, whichever side was body0; DeliverSide turns it round
                // for hi.
                out.normal = FromBt(point.m_normalWorldOnB) * towardsLo;
            }
        }
    }

    // One key can come from several manifolds (compound children, predictive contacts).
    std::sort(awake_.begin(), awake_.end(), Before);
    // Folds equal neighbours in place, which relies on the sort above. For A, A, B the second A
    // adds its listeners and points to the first, B moves to slot 1, and the list is cut to 2. The
    // velocities are those of the first entry.
    size_t kept = 0;
    for (size_t i = 0; i < awake_.size(); ++i) {
        if (kept > 0 && Same(awake_[kept - 1], awake_[i])) {
            Pair& into = awake_[kept - 1];
            const Pair& from = awake_[i];
            into.heard |= from.heard;
            for (int p = 0; p < from.contactCount && into.contactCount < Collision::kMaxContacts;
                 ++p) {
                into.contacts[static_cast<size_t>(into.contactCount++)] =
                    from.contacts[static_cast<size_t>(p)];
            }
            continue;
        }
        awake_[kept++] = awake_[i];
    }
    awake_.resize(kept);

    // Awake pairs already tracked stay and take the new reading; the others begin.
    size_t begun = 0;
    for (Pair& pair : awake_) {
        // Stamped before the copy into tracked_, so the tracked entry counts as met this step. The
        // awake entry is then set to 0, and the merge below takes only those still stamped.
        pair.seen = step_;
        if (Pair* tracked = Tracked(pair.key, pair.trigger)) {
            // A pair already counted through a resting manifold is not counted twice, or found
            // could hide a pair that ended.
            if (tracked->seen != step_) ++found;
            *tracked = pair;
            Queue(Phase::Stay, pair);
            pair.seen = 0;  // merged: not a newcomer
        } else {
            ++begun;
            Queue(Phase::Begin, pair);
        }
    }

    // Only a step where some pair began or ended rewrites the list.
    if (begun > 0 || found < tracked_.size()) {
        merged_.clear();
        auto newcomer = awake_.begin();
        // Must run after each advance, before the iterator is read, to step over entries that were
        // merged into tracked pairs.
        const auto nextNewcomer = [&] {
            while (newcomer != awake_.end() && newcomer->seen != step_) ++newcomer;
        };
        nextNewcomer();
        for (const Pair& pair : tracked_) {
            // Both lists are in Before order, so one pass keeps the result sorted, as the binary
            // search needs.
            while (newcomer != awake_.end() && Before(*newcomer, pair)) {
                merged_.push_back(*newcomer++);
                nextNewcomer();
            }
            if (pair.seen == step_) {
                merged_.push_back(pair);
                continue;
            }
            // Listeners are looked up afresh, since this pair had no reading this step. The pair
            // is left out of merged_ whether or not its end is heard.
            if ((HeardBy(pair.lo) | HeardBy(pair.hi)) & HookOf(pair.trigger, 2)) {
                events_.push_back({Phase::End, pair});
                events_.back().pair.contactCount = 0;
            }
        }
        for (; newcomer != awake_.end(); nextNewcomer()) merged_.push_back(*newcomer++);
        tracked_.swap(merged_);
        // The swap changed positions, so resting manifolds must find their pairs by key again.
        NextGeneration();
    }

    // Delivered in key order: stays of resting pairs were queued as their manifolds came.
    const auto byKey = [](const Event& a, const Event& b) { return Before(a.pair, b.pair); };
    if (!std::is_sorted(events_.begin(), events_.end(), byKey))
        std::sort(events_.begin(), events_.end(), byKey);
}

void ContactTracker::Deliver() {
    // Hooks may end pairs (Forget) or move objects; the queue itself only grows at Collect.
    delivering_ = true;
    // The default id stands for no collider, so both sides are told.
    for (size_t e = 0; e < events_.size(); ++e) DeliverEvent(events_[e], ObjectId{});
    events_.clear();
    delivering_ = false;
}

// Call it while the collider still resolves: DeliverSide tells nobody once either side is gone.
// The collider itself is skipped, and only the other side hears the end.
void ContactTracker::Forget(ObjectId collider) {
    // Erasing shifts what follows: with entry 2 gone, entry 5 sits at 4, and a manifold
    // remembering 5 would refresh the wrong pair.
    NextGeneration();
    std::vector<Event> ended;
    for (size_t i = 0; i < tracked_.size();) {
        if (tracked_[i].lo == collider || tracked_[i].hi == collider) {
            Pair pair = tracked_[i];
            pair.contactCount = 0;
            ended.push_back({Phase::End, pair});
            tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Hooks run only after the erasing is finished, so one that calls Forget again cannot disturb
    // the loop over tracked_.
    for (const Event& e : ended) DeliverEvent(e, collider);
}

void ContactTracker::DeliverEvent(const Event& event, ObjectId skip) {
    if (!(event.pair.lo == skip)) DeliverSide(event, true);
    if (!(event.pair.hi == skip)) DeliverSide(event, false);
}

void ContactTracker::DeliverSide(const Event& event, bool receiverIsLo) {
    const Pair& pair = event.pair;
    const ObjectId receiverId = receiverIsLo ? pair.lo : pair.hi;
    const ObjectId otherId = receiverIsLo ? pair.hi : pair.lo;
    Collider* receiver = ResolveCollider(receiverId);
    if (!receiver || !ResolveCollider(otherId)) return;

    // The collider's own object hears it, and the body's object when the collider is a child.
    ObjectId targets[2] = {receiver->gameObject().id(), {}};
    if (Rigidbody* rb = receiver->attachedRigidbody();
        rb && &rb->gameObject() != &receiver->gameObject()) {
        targets[1] = rb->gameObject().id();
    }

    const uint32_t hook = HookOf(pair.trigger, static_cast<int>(event.phase));
    Collision collision;
    for (const ObjectId target : targets) {
        for (size_t i = 0;; ++i) {
            // Looked up again for each component, because the hook just called may have destroyed
            // either object or changed the component list.
            auto* object = static_cast<GameObject*>(Object::Resolve(target));
            Collider* other = ResolveCollider(otherId);
            if (!object || !other || !(object->liveHooks() & hook)) break;
            if (i >= object->components().size()) break;
            Component& c = *object->components()[i];
            if (!(c.hooks() & hook) || !c.isActiveAndEnabled()) continue;
            if (pair.trigger) {
                switch (event.phase) {
                    case Phase::Begin:
                        c.onOverlapBegin(*other);
                        break;
                    case Phase::Stay:
                        c.onOverlapStay(*other);
                        break;
                    case Phase::End:
                        c.onOverlapEnd(*other);
                        break;
                }
                continue;
            }
            collision.collider = other;
            collision.gameObject = &other->gameObject();
            collision.rigidbody = other->attachedRigidbody();
            collision.layer = other->gameObject().layer();
            collision.contactCount = pair.contactCount;
            const float towardsReceiver = receiverIsLo ? 1.0f : -1.0f;
            for (int p = 0; p < pair.contactCount; ++p) {
                const auto index = static_cast<size_t>(p);
                collision.contacts[index] = {pair.contacts[index].point,
                                             pair.contacts[index].normal * towardsReceiver};
            }
            // The other side's velocity minus the receiver's: if lo falls at (0, -3, 0) onto a
            // still hi, lo is given (0, 3, 0) and hi (0, -3, 0).
            collision.relativeVelocity = receiverIsLo ? pair.velocityHi - pair.velocityLo
                                                      : pair.velocityLo - pair.velocityHi;
            switch (event.phase) {
                case Phase::Begin:
                    c.onContactBegin(collision);
                    break;
                case Phase::Stay:
                    c.onContactStay(collision);
                    break;
                case Phase::End:
                    c.onContactEnd(collision);
                    break;
            }
        }
    }
}

}  // namespace platform::detail
