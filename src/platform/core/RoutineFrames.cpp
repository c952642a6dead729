/*
 * Keeps released blocks in one free list per 64-byte size class and hands them out again, last
 * released first. Release must get the same size as Allocate, because the size alone selects the
 * list or the heap.
 */
#include "platform/core/RoutineFrames.h"

#include <array>
#include <new>

namespace platform::RoutineFrames {

namespace {

// Blocks are kept by size class; frames larger than the biggest class go straight to the heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClassCount = 32;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClassCount>& FreeLists() {
    static std::array<FreeBlock*, kClassCount> lists{};
    return lists;
}

// Rounds up: 64 bytes is class 1, 65 is class 2.
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) return ::operator new(size);
    FreeBlock*& head = FreeLists()[cls];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    // Allocates the full class size, so the block later fits any request of its class.
    return ::operator new(cls* kGranule);
}

void Release(void* block, std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = FreeLists()[cls];
    // The link is stored inside the free block itself.
    head = ::new (block) FreeBlock{head};
}

}  // namespace platform::RoutineFrames
