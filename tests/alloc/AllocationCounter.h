#pragma once
// Counts heap allocations made through the global operator new of this test binary (the
// counting allocator is in AllocationCounter.cpp, linked only into the allocation tests).

#include <cstddef>

namespace testing_support {

size_t AllocationCount();

// Allocations made between construction and count().
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    size_t count() const { return AllocationCount() - start_; }

  private:
    size_t start_;
};

}  // namespace testing_support
