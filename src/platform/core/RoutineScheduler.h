#pragma once
// Owns every running frame routine and the queues of their waits. Queues are double
// buffered vectors whose capacity is kept, so a steady state of waiting and resuming
// allocates nothing.

#include "platform/core/Routine.h"

#include <cstdint>
#include <vector>

namespace platform {

class Component;

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const { return running_; }

    // Called by the frame loop at the matching moment.
    void SetClocks(int64_t frame, double scaledTime, double realTime) {
        frame_ = frame;
        scaledTime_ = scaledTime;
        realTime_ = realTime;
    }
    void ResumePhysicsStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Called by the wait objects.
    void Enqueue(uint32_t slot, WaitKind kind, float seconds);

  private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
        // The owner's routines form a list through their slots, so starting one never allocates.
        uint32_t ownerPrev = 0;
        uint32_t ownerNext = 0;
        bool stopRequested = false;
    };
    struct Waiting {
        uint32_t slot;
        uint32_t generation;
        double wakeAt;
        int64_t frame;  // frame in which the wait began
    };
    enum Queue { kNextFrame, kEndOfFrame, kPhysicsStep, kScaled, kReal, kQueueCount };

    void Resume(uint32_t slot);
    void Free(uint32_t slot);
    void LinkToOwner(uint32_t slot);
    void UnlinkFromOwner(uint32_t slot);
    void Drain(Queue queue);
    void DrainTimed(Queue queue, double now);
    int64_t frame_ = 0;

    std::vector<Slot> slots_{Slot{}};
    uint32_t firstFree_ = 0;
    size_t running_ = 0;
    uint32_t resuming_ = 0;  // slot whose coroutine is executing right now
    double scaledTime_ = 0;
    double realTime_ = 0;
    std::vector<Waiting> queues_[kQueueCount];
    std::vector<Waiting> draining_;
};

}  // namespace platform
