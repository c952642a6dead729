#pragma once
// Routes Bullet's allocations through the recycling pool of PhysicsHeap.h (private to the
// physics layer).

namespace platform::detail {

// Idempotent; the first physics scene calls it before Bullet allocates anything.
void InstallBulletMemory();

}  // namespace platform::detail
