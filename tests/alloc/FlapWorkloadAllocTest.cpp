// The reference flap level allocates nothing from frame 600 on, through operator new or inside
// Bullet: sleeping boxes wake, pooled boxes come into play for the first time and again, and
// pairs form and part, all from memory kept since.

#include "alloc/AllocationCounter.h"
#include "workload/FlapWorkload.h"

#include <gtest/gtest.h>

namespace {

TEST(FlapWorkloadAlloc, SteadyPlayAllocatesNothingOursOrBullets) {
    workload::FlapWorkload level;
    level.RunFrames(600);
    testing_support::AllocationScope scope;
    level.RunFrames(2200);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(scope.bulletCount(), 0u) << "inside Bullet";
    EXPECT_GE(level.gateBegins(), 20) << "the level was played";
}

}  // namespace
