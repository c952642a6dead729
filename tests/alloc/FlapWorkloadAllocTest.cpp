// The reference flap level allocates nothing from frame 600 on, through operator new or inside
// Bullet: sleeping boxes wake, pooled boxes come into play for the first time and again, and
// pairs form and part, all from memory kept since.

#include "alloc/AllocationCounter.h"
#include "workload/FlapWorkload.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FlapWorkloadAlloc, SteadyPlayAllocatesNothingOursOrBullets) {
    // Four times the objects rest in larger heaps, whose islands fill larger solver batches.
    for (const int times : {1, 4}) {
        SCOPED_TRACE("scale " + std::to_string(times));
        workload::FlapWorkload level({times});
        level.RunFrames(600);
        testing_support::AllocationScope scope;
        level.RunFrames(5400);
        EXPECT_EQ(scope.count(), 0u);
        EXPECT_EQ(scope.bulletCount(), 0u) << "inside Bullet";
        EXPECT_GE(level.gateBegins(), 20) << "the level was played";
    }
}

}  // namespace
