#pragma once
// Where the physics layer's own memory comes from. Bullet allocates as pairs form and part,
// as bodies come and go, and as the broadphase rearranges its trees; the physics layer serves
// those requests from blocks it recycles, and goes to the heap only for a size it has no
// free block of. The heap functions can be replaced (allocation counting in tests).

#include <cstddef>

namespace platform {

using HeapAllocate = void* (*)(size_t size);
using HeapFree = void (*)(void* block);

// Both or neither: nullptr restores malloc and free. Set before the first physics world.
void SetPhysicsHeap(HeapAllocate allocate, HeapFree free);

}  // namespace platform
