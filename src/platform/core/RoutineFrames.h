#pragma once
// Recycles the memory of finished frame routines, so a component that starts short routines
// again and again (a bump, a drain) allocates only until the recycled blocks cover it.
// Main thread only, like the routines themselves.

#include <cstddef>

namespace platform::RoutineFrames {

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size);

}  // namespace platform::RoutineFrames
