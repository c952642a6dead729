#include "presentation/TrailGrowth.h"

#include <gtest/gtest.h>

namespace {

TEST(TrailGrowth, TheTrailSpreadsItsItemsOverMorePointsAsTheStackOutgrowsThem) {
    // Forty items, four to a point: ten points of trail until the stack passes forty.
    struct Case {
        int count, perPoint;
    };
    for (const Case c : {Case{0, 4}, Case{10, 4}, Case{40, 4}, Case{41, 4}, Case{54, 3},
                         Case{80, 2}, Case{100, 2}, Case{160, 1}, Case{5000, 1}}) {
        EXPECT_EQ(game::TrailGrowth::ItemsPerPoint(c.count, 4, 40), c.perPoint) << c.count;
    }
    // A trail set to one item a point is already as long as it goes; a negative count keeps it.
    EXPECT_EQ(game::TrailGrowth::ItemsPerPoint(500, 1, 40), 1);
    EXPECT_EQ(game::TrailGrowth::ItemsPerPoint(-3, 4, 40), 4);
}

}  // namespace
