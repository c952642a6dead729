#include "alloc/AllocationCounter.h"

#include "platform/physics/PhysicsHeap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant initialisation makes the counters ready before any static constructor can allocate.
std::atomic<size_t> g_allocations{0};
std::atomic<size_t> g_liveBytes{0};
std::atomic<size_t> g_peakBytes{0};

// Every block carries, just in front of what it hands out, the size asked for and how far the
// block malloc gave starts before it. The bytes counted are the bytes the program asked for:
// malloc's chunk sizes (a chunk taken from a free list may be larger than asked) depend on how
// the heap happens to be laid out and would make the same work count differently from one pass
// or run to the next.
struct Header {
    size_t offset;  // from the start of malloc's block to the bytes handed out
    size_t size;    // the bytes asked for
};
static_assert(sizeof(Header) <= alignof(std::max_align_t));

void* Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    const size_t front =
        alignment > alignof(std::max_align_t) ? alignment : alignof(std::max_align_t);
    void* block = front > alignof(std::max_align_t)
                      ? std::aligned_alloc(front, (front + size + front - 1) / front * front)
                      : std::malloc(front + size);
    if (!block) return nullptr;
    char* p = static_cast<char*>(block) + front;
    auto* header = reinterpret_cast<Header*>(p) - 1;
    header->offset = front;
    header->size = size;
    const size_t live = g_liveBytes.fetch_add(size) + size;
    size_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    const auto* header = static_cast<Header*>(p) - 1;
    g_liveBytes.fetch_sub(header->size);
    std::free(static_cast<char*>(p) - header->offset);
}

void* New(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = Allocate(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}
std::atomic<size_t> g_bulletAllocations{0};

// Bullet allocates through its own hooks, past operator new; the physics layer serves them
// from recycled blocks and goes to the heap set here for the rest, which is counted apart.
void* BulletAllocate(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return Allocate(size, alignof(std::max_align_t));
}
void BulletFree(void* p) {
    Release(p);
}
struct BulletHook {
    BulletHook() { platform::SetPhysicsHeap(&BulletAllocate, &BulletFree); }
} g_bulletHook;

}  // namespace

size_t testing_support::BulletAllocationCount() {
    return g_bulletAllocations.load(std::memory_order_relaxed);
}

size_t testing_support::LiveBytes() {
    return g_liveBytes.load(std::memory_order_relaxed);
}

size_t testing_support::PeakBytes() {
    return g_peakBytes.load(std::memory_order_relaxed);
}

void testing_support::ResetPeakBytes() {
    // The peak restarts from the bytes now held, not from zero, so blocks that are still alive
    // stay part of it.
    g_peakBytes.store(g_liveBytes.load());
}

size_t testing_support::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return New(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return New(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a) {
    return New(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return New(size, static_cast<std::size_t>(a));
}
// The nothrow forms too (std::stable_sort's buffer uses them), or their blocks would come from
// the library's new and go back through this free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return New(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return New(size, static_cast<std::size_t>(a));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept {
    return operator new(size, a, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
