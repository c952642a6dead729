/*
 * Checks how LabelLayout moves screen labels apart. Each test fills boxes with an anchor, a size
 * and a distance, leaves the centre empty, and lets Place() write the centres in place. The tests
 * then require that labels keep the gap, stay at their anchors when nothing is in the way, and
 * land in the same spots whatever the list order.
 */
#include "platform/render/LabelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kGap = 4;

// Compares each pair once. The gap is shaved to 3.996 so that labels set exactly 4 apart do not
// fail through rounding.
void ExpectNoOverlaps(const std::vector<LabelBox>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(LabelLayout::Overlap(boxes[i], boxes[j], kGap * 0.999f))
                << "labels " << i << " and " << j << " overlap at (" << boxes[i].centre.x << ", "
                << boxes[i].centre.y << ") and (" << boxes[j].centre.x << ", " << boxes[j].centre.y
                << ")";
        }
    }
}

TEST(LabelLayout, TwoLabelsAtTheSameScreenPointEndApart) {
    // A machine's "3" and a gate's "x2" projected onto one point, the machine nearer.
    std::vector<LabelBox> boxes{{{270, 500}, {40, 30}, 12.0f, {}},
                                {{270, 500}, {60, 30}, 9.0f, {}}};
    LabelLayout layout;
    layout.Place(boxes, kGap);
    ExpectNoOverlaps(boxes);
    // The nearer one keeps its place; the other stays next to it.
    EXPECT_EQ(boxes[1].centre.x, 270);
    // The label at distance 9 wins over the one at 12 although it comes second in the list.
    EXPECT_EQ(boxes[1].centre.y, 500);
    // Clearing the other label takes 30 + 4 = 34 vertically or 20 + 30 + 4 = 54 sideways; a move
    // by both, 88 in sum, would fail.
    EXPECT_LT(std::fabs(boxes[0].centre.x - 270) + std::fabs(boxes[0].centre.y - 500), 80);
}

TEST(LabelLayout, LabelsThatDoNotMeetStayOnTheirAnchors) {
    std::vector<LabelBox> boxes{{{100, 100}, {40, 20}, 5, {}},
                                {{200, 100}, {40, 20}, 5, {}},
                                {{100, 300}, {40, 20}, 1, {}}};
    LabelLayout layout;
    layout.Place(boxes, kGap);
    for (const LabelBox& b : boxes) {
        EXPECT_EQ(b.centre.x, b.anchor.x);
        EXPECT_EQ(b.centre.y, b.anchor.y);
    }
}

TEST(LabelLayout, APileOfLabelsOnOnePointStacksWithoutOverlapInAnyListOrder) {
    // A staircase seen end on: eight step labels of different widths on nearly one point.
    std::vector<LabelBox> boxes;
    // Distances run from 10 to 17 without a tie, so they alone can settle the order of placement.
    for (int i = 0; i < 8; ++i) {
        boxes.push_back({{300.0f + static_cast<float>(i % 2), 400},
                         {30.0f + 10.0f * (i % 3), 24},
                         10.0f + static_cast<float>(i),
                         {}});
    }
    LabelLayout layout;
    layout.Place(boxes, kGap);
    ExpectNoOverlaps(boxes);

    std::vector<LabelBox> reversed(boxes.rbegin(), boxes.rend());
    // The copies still hold the centres from the first call and the layout object is reused, so
    // the exact match below also requires that neither influences the result.
    layout.Place(reversed, kGap);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(reversed[boxes.size() - 1 - i].centre.x, boxes[i].centre.x);
        EXPECT_EQ(reversed[boxes.size() - 1 - i].centre.y, boxes[i].centre.y);
    }
}

}  // namespace
}  // namespace platform
