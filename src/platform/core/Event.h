#pragma once
// Multicast event without arguments. Subscribers are delegates (target + member function)
// and run in subscription order; a delegate added twice runs twice; removing takes away one
// occurrence (the latest). Changes made while the event is being raised count from the next
// raise, as with an immutable invocation list. Raising allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Event {
  public:
    using Thunk = void (*)(void* target);

    explicit Event(const char* name = "") : name_(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // ev.Add<&Listener::Method>(this)
    template <auto Method, class T>
    void Add(T* target) {
        Insert(target, &Call<T, Method>);
    }
    template <auto Method, class T>
    void Remove(T* target) {
        Erase(target, &Call<T, Method>);
    }
    // Plain functions, for tools and tests.
    void Add(void (*function)()) { Insert(reinterpret_cast<void*>(function), &CallFree); }
    void Remove(void (*function)()) { Erase(reinterpret_cast<void*>(function), &CallFree); }

    void Raise();
    void Clear();

    const char* name() const { return name_; }
    size_t subscriberCount() const;

    // Told of every raise of a named event (the trace listens here).
    using RaiseObserver = void (*)(const Event&);
    static void SetRaiseObserver(RaiseObserver observer);

  private:
    struct Entry {
        void* target;
        Thunk thunk;
        uint64_t removedAt;  // 0 while subscribed
    };

    template <class T, auto Method>
    static void Call(void* target) {
        (static_cast<T*>(target)->*Method)();
    }
    static void CallFree(void* function) { reinterpret_cast<void (*)()>(function)(); }

    void Insert(void* target, Thunk thunk);
    void Erase(void* target, Thunk thunk);
    void Compact();

    const char* name_;
    std::vector<Entry> entries_;
    uint64_t version_ = 1;
    int raising_ = 0;
    bool needsCompact_ = false;
};

}  // namespace platform
