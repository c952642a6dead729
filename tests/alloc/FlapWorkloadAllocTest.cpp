// The reference flap level allocates nothing once its pool is in use, through operator new or
// inside Bullet: sleeping boxes wake, recycled boxes drop and pairs form and part, all from
// memory kept since.

#include "alloc/AllocationCounter.h"
#include "workload/FlapWorkload.h"

#include <gtest/gtest.h>

namespace {

TEST(FlapWorkloadAlloc, SteadyPlayAllocatesNothingOursOrBullets) {
    workload::FlapWorkload level;
    // Past the last first use of a pooled box (frame 990): from here on every box is recycled.
    level.RunFrames(1000);
    testing_support::AllocationScope scope;
    level.RunFrames(1800);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(scope.bulletCount(), 0u) << "inside Bullet";
    EXPECT_GE(level.gateBegins(), 20) << "the level was played";
}

}  // namespace
