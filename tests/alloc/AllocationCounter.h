#pragma once
// Counts heap allocations made through the global operator new of this test binary, and
// separately those Bullet makes through its own allocation hooks (the counting allocator is
// in AllocationCounter.cpp, linked only into the allocation tests).

#include <cstddef>

namespace testing_support {

size_t AllocationCount();
size_t BulletAllocationCount();

// Heap bytes held through operator new and by the physics heap now, and the most held since
// ResetPeakBytes().
size_t LiveBytes();
size_t PeakBytes();
void ResetPeakBytes();

// Allocations made between construction and count() / bulletCount().
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()), bulletStart_(BulletAllocationCount()) {}
    size_t count() const { return AllocationCount() - start_; }
    size_t bulletCount() const { return BulletAllocationCount() - bulletStart_; }

  private:
    size_t start_;
    size_t bulletStart_;
};

}  // namespace testing_support
