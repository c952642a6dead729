#pragma once
// Frame routines: coroutines owned by a component that wait for a moment of the frame loop
// (next frame, end of frame, next physics step, seconds of scaled or real time) and resume
// there. The frame is allocated when the routine is created; resuming never allocates.

#include "platform/core/RoutineFrames.h"
#include "platform/core/StdCompat.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace platform {

class RoutineScheduler;

class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
        // Frames are recycled, so routines started during play do not reach the heap.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) {
            RoutineFrames::Release(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // never started
    }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Identifies a started routine; reads as finished once the routine ended or was stopped.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { NextFrame, EndOfFrame, PhysicsStep, ScaledSeconds, RealSeconds };

// Base of the wait objects: suspends the routine into the queue of its kind.
class WaitBase {
  public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}

  protected:
    constexpr WaitBase(WaitKind kind, float seconds) : kind_(kind), seconds_(seconds) {}

  private:
    WaitKind kind_;
    float seconds_;
};

struct WaitForNextFrame : WaitBase {
    constexpr WaitForNextFrame() : WaitBase(WaitKind::NextFrame, 0) {}
};
struct WaitForEndOfFrame : WaitBase {
    constexpr WaitForEndOfFrame() : WaitBase(WaitKind::EndOfFrame, 0) {}
};
struct WaitForPhysicsStep : WaitBase {
    constexpr WaitForPhysicsStep() : WaitBase(WaitKind::PhysicsStep, 0) {}
};
// Waits for seconds of scaled game time; one object can be awaited many times.
struct WaitForSeconds : WaitBase {
    constexpr explicit WaitForSeconds(float seconds) : WaitBase(WaitKind::ScaledSeconds, seconds) {}
};
// Waits for seconds of real time, unaffected by the time scale.
struct WaitForSecondsRealtime : WaitBase {
    constexpr explicit WaitForSecondsRealtime(float seconds)
        : WaitBase(WaitKind::RealSeconds, seconds) {}
};

}  // namespace platform
