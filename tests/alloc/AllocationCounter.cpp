/*
 * Replaces the global new and delete operators so that their traffic is counted. The new forms
 * lead to Allocate and the delete forms to Release, while Track adds each block to the live total
 * and raises the peak. Bullet's hooks share these byte totals but keep their own call count. The
 * totals are atomics, so threads can allocate at the same time.
 */
#include "alloc/AllocationCounter.h"

#include "platform/physics/PhysicsHeap.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
// Constant initialisation makes the counters ready before any static constructor can allocate.
std::atomic<size_t> g_allocations{0};
std::atomic<size_t> g_liveBytes{0};
std::atomic<size_t> g_peakBytes{0};

void Track(void* p) {
    // fetch_add returns the total before the addition, so the size is added once more. The usable
    // size can exceed the request, and Release subtracts the same measure, which keeps the total
    // balanced.
    const size_t live = g_liveBytes.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t peak = g_peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
}

void Release(void* p) {
    // The size has to be read before the block is freed.
    if (p != nullptr) g_liveBytes.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

void* Allocate(std::size_t size, std::size_t alignment) {
    // Counted before the attempt, so a failed allocation is included.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // new must return a non-null pointer even for zero bytes, whereas malloc(0) may return null
    // and would look like a failure here.
    if (size == 0) size = 1;
    // For aligned_alloc the size is rounded up to a multiple of the alignment: 100 bytes at 64
    // become 128.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    Track(p);
    return p;
}
std::atomic<size_t> g_bulletAllocations{0};

// Bullet allocates through its own hooks, past operator new; the physics layer serves them
// from recycled blocks and goes to the heap set here for the rest, which is counted apart.
void* BulletAllocate(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size);
    // Failure goes back to the caller as null instead of an exception, and nothing is added to the
    // live bytes.
    if (p) Track(p);
    return p;
}
void BulletFree(void* p) {
    Release(p);
}
// The constructor of the static object installs the hooks during static initialisation.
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
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
// The nothrow forms too (std::stable_sort's buffer uses them), or their blocks would come from
// the library's new and go back through this free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would terminate the program, so failure becomes
    // null.
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    // Forwarding to the single-object form counts the allocation once.
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, static_cast<std::size_t>(a));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept {
    return operator new(size, a, tag);
}
// The language calls the nothrow forms of delete when a constructor throws during a nothrow new.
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
// All delete forms can share Release: free takes blocks from both malloc and aligned_alloc, and
// the size is read from the block, so size and alignment arguments are ignored.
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
