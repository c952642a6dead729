#include "platform/physics/detail/BulletMemory.h"

#include "platform/core/Assert.h"
#include "platform/physics/PhysicsHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Blocks of 32 bytes to 4 KiB in powers of two, each with a header naming its class; larger
// requests (arrays that grow) go straight to the heap. Freed blocks wait on their class's
// list for the next request of that size. A class that runs out grows by an eighth of what it
// has made, so its use may wander a little above its old peak (the broadphase's two trees
// trade nodes as bodies rest and move) without going to the heap again. Bullet runs on one
// thread.
constexpr size_t kHeader = 16;  // keeps Bullet's own alignment arithmetic intact
constexpr int kClasses = 8;     // 32 << 7 == 4096
constexpr uint32_t kDirect = 0xFFu;
constexpr uint32_t kMagic = 0x5048u;

struct Header {
    uint32_t magic;
    uint32_t sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

HeapAllocate g_allocate = nullptr;
HeapFree g_free = nullptr;
std::array<FreeBlock*, kClasses> g_lists{};
std::array<size_t, kClasses> g_made{};

void* Upstream(size_t size) {
    void* block = g_allocate ? g_allocate(size) : std::malloc(size);
    PLATFORM_ASSERT(block, "out of memory for the physics world");
    return block;
}

void Release(void* block) {
    if (g_free) {
        g_free(block);
    } else {
        std::free(block);
    }
}

int ClassOf(size_t size) {
    size_t capacity = 32;
    for (int c = 0; c < kClasses; ++c, capacity <<= 1)
        if (size <= capacity) return c;
    return -1;
}

// Puts new blocks of class c on its list: one, or an eighth of those made so far.
void Grow(size_t c) {
    const size_t count = std::max<size_t>(1, g_made[c] / 8);
    for (size_t i = 0; i < count; ++i) {
        auto* block = static_cast<FreeBlock*>(Upstream(kHeader + (size_t{32} << c)));
        block->next = g_lists[c];
        g_lists[c] = block;
    }
    g_made[c] += count;
}

void* Allocate(size_t size) {
    const int c = ClassOf(size);
    char* block = nullptr;
    if (c >= 0) {
        const auto sizeClass = static_cast<size_t>(c);
        if (!g_lists[sizeClass]) Grow(sizeClass);
        FreeBlock* head = g_lists[sizeClass];
        g_lists[sizeClass] = head->next;
        block = reinterpret_cast<char*>(head);
    } else {
        block = static_cast<char*>(Upstream(kHeader + size));
    }
    *reinterpret_cast<Header*>(block) = {kMagic, c >= 0 ? static_cast<uint32_t>(c) : kDirect};
    return block + kHeader;
}

void Free(void* memory) {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kHeader;
    const Header header = *reinterpret_cast<Header*>(block);
    PLATFORM_ASSERT(header.magic == kMagic, "Bullet freed memory the physics pool never gave");
    if (header.sizeClass == kDirect) {
        Release(block);
        return;
    }
    auto* freed = reinterpret_cast<FreeBlock*>(block);
    freed->next = g_lists[header.sizeClass];
    g_lists[header.sizeClass] = freed;
}

bool g_installed = false;

}  // namespace

void SetPhysicsHeap(HeapAllocate allocate, HeapFree free) {
    PLATFORM_ASSERT((allocate == nullptr) == (free == nullptr),
                    "a physics heap needs both its allocate and its free");
    PLATFORM_ASSERT(!g_installed, "the physics heap is set before the first physics world");
    g_allocate = allocate;
    g_free = free;
}

namespace detail {

void InstallBulletMemory() {
    if (g_installed) return;
    g_installed = true;
    btAlignedAllocSetCustom(&Allocate, &Free);
}

}  // namespace detail

}  // namespace platform
