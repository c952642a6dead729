/*
 * Runs coroutines from start to destruction, keeping each in a slot whose generation tells a
 * current handle or queue entry from a stale one. Start resumes a routine at once; when it awaits,
 * await_suspend puts its slot into the queue for that wait, and the frame loop's Resume calls
 * drain the queues. SetClocks has to run before them, since waits are stamped with and compared
 * against those clocks. Stopping a routine leaves its queue entry behind, to be dropped when the
 * drain reaches it.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Assert.h"
#include "platform/core/Component.h"

namespace platform {

void WaitBase::await_suspend(Routine::Handle handle) const {
    Routine::promise_type& promise = handle.promise();
    PLATFORM_ASSERT(promise.scheduler,
                    "a routine waited outside the scheduler; start it with StartRoutine");
    promise.scheduler->Enqueue(promise.slot, kind_, seconds_);
}

RoutineScheduler::~RoutineScheduler() {
    // Slot 0 stands for no slot in the free list, the owner lists and resuming_, so it never holds
    // a routine.
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].handle) Free(i);
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint32_t slot = firstFree_;
    if (slot != 0) {
        firstFree_ = slots_[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& s = slots_[slot];
    s.handle = handle;
    s.owner = &owner;
    s.stopRequested = false;
    handle.promise().scheduler = this;
    handle.promise().slot = slot;
    LinkToOwner(slot);
    ++running_;
    // Taken before Resume, which runs the routine to its first wait or its end. If it ends there,
    // Free bumps the generation and this handle already reads as finished.
    RoutineHandle result{slot, s.generation};
    Resume(slot);
    return result;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.slot != 0 && handle.slot < slots_.size() &&
           slots_[handle.slot].generation == handle.generation && slots_[handle.slot].handle &&
           !slots_[handle.slot].stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    if (handle.slot == resuming_) {
        // The routine is stopping itself: it is freed as soon as it suspends.
        slots_[handle.slot].stopRequested = true;
        return;
    }
    Free(handle.slot);
}

void RoutineScheduler::StopAll(Component& owner) {
    // Both branches unlink the head, so the loop ends once the owner's list is empty.
    while (const uint32_t slot = owner.firstRoutine_) {
        if (slot == resuming_) {
            // Freed as soon as it suspends; it no longer counts as the owner's.
            slots_[slot].stopRequested = true;
            UnlinkFromOwner(slot);
            slots_[slot].owner = nullptr;
            continue;
        }
        Free(slot);
    }
}

void RoutineScheduler::LinkToOwner(uint32_t slot) {
    Slot& s = slots_[slot];
    const uint32_t head = s.owner->firstRoutine_;
    s.ownerPrev = 0;
    s.ownerNext = head;
    if (head) slots_[head].ownerPrev = slot;
    s.owner->firstRoutine_ = slot;
}

void RoutineScheduler::UnlinkFromOwner(uint32_t slot) {
    Slot& s = slots_[slot];
    // StopAll has already unlinked a routine that was executing and cleared its owner; Free then
    // gets here a second time for that slot.
    if (!s.owner) return;
    if (s.ownerPrev) {
        slots_[s.ownerPrev].ownerNext = s.ownerNext;
    } else {
        s.owner->firstRoutine_ = s.ownerNext;
    }
    if (s.ownerNext) slots_[s.ownerNext].ownerPrev = s.ownerPrev;
    s.ownerPrev = s.ownerNext = 0;
}

void RoutineScheduler::Enqueue(uint32_t slot, WaitKind kind, float seconds) {
    // Stored with the entry so that a slot freed and reused during the wait isn't resumed by the
    // old entry.
    const uint32_t generation = slots_[slot].generation;
    switch (kind) {
        case WaitKind::NextFrame:
            queues_[kNextFrame].push_back({slot, generation, 0, frame_});
            break;
        case WaitKind::EndOfFrame:
            queues_[kEndOfFrame].push_back({slot, generation, 0, frame_});
            break;
        case WaitKind::PhysicsStep:
            queues_[kPhysicsStep].push_back({slot, generation, 0, frame_});
            break;
        case WaitKind::ScaledSeconds:
            // With scaled time at 2.0, a wait of 0.5 becomes due at 2.5.
            queues_[kScaled].push_back({slot, generation, scaledTime_ + seconds, frame_});
            break;
        case WaitKind::RealSeconds:
            queues_[kReal].push_back({slot, generation, realTime_ + seconds, frame_});
            break;
    }
}

void RoutineScheduler::Resume(uint32_t slot) {
    Slot& s = slots_[slot];
    // Resumes can nest, because a running routine may start another; the outer slot is restored so
    // that stopping it is still deferred.
    const uint32_t previous = resuming_;
    resuming_ = slot;
    s.handle.resume();
    resuming_ = previous;
    // Looked up again because routines started during the resume may have grown slots_ and moved
    // its elements.
    Slot& after = slots_[slot];
    // The final suspend keeps a finished coroutine's frame alive, so it is destroyed here.
    if (after.handle.done() || after.stopRequested) Free(slot);
}

void RoutineScheduler::Free(uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.handle) return;
    s.handle.destroy();
    s.handle = {};
    UnlinkFromOwner(slot);
    s.owner = nullptr;
    s.stopRequested = false;
    // Invalidates every handle and queue entry made for this use of the slot.
    ++s.generation;
    s.nextFree = firstFree_;
    firstFree_ = slot;
    --running_;
}

void RoutineScheduler::Drain(Queue queue) {
    // A routine that waits again during the drain lands in the queue just emptied, so it resumes
    // at the next drain instead of looping in this one.
    draining_.swap(queues_[queue]);
    for (const Waiting& w : draining_) {
        if (slots_[w.slot].generation == w.generation && slots_[w.slot].handle) Resume(w.slot);
    }
    draining_.clear();
}

void RoutineScheduler::DrainTimed(Queue queue, double now) {
    // A wait never ends in the frame it began. Entries that are not due stay, in their order;
    // due ones resume in the order they waited.
    draining_.swap(queues_[queue]);
    size_t kept = 0;
    for (size_t i = 0; i < draining_.size(); ++i) {
        // Copied because kept entries are compacted to the front of the same vector; kept never
        // passes i, so no unread entry is overwritten.
        const Waiting w = draining_[i];
        // The tolerance keeps a wait of exactly n frames from slipping a frame through rounding.
        const bool due = w.frame < frame_ && w.wakeAt <= now + 1e-6;
        if (due) {
            if (slots_[w.slot].generation == w.generation && slots_[w.slot].handle) Resume(w.slot);
        } else {
            draining_[kept++] = w;
        }
    }
    draining_.resize(kept);
    // Routines that waited again while we drained went to the fresh queue; keep the older first.
    draining_.insert(draining_.end(), queues_[queue].begin(), queues_[queue].end());
    queues_[queue].swap(draining_);
    draining_.clear();
}

void RoutineScheduler::ResumePhysicsStep() {
    Drain(kPhysicsStep);
}

void RoutineScheduler::ResumeFrame() {
    // Next-frame entries have a wake time of 0, so only the frame test decides: a wait begun in
    // frame 10 resumes in frame 11.
    DrainTimed(kNextFrame, 0);
    DrainTimed(kScaled, scaledTime_);
    DrainTimed(kReal, realTime_);
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Drain has no frame test, so a wait begun earlier in this frame ends in this same frame.
    Drain(kEndOfFrame);
}

}  // namespace platform
