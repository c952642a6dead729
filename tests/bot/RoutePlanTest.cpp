// The runner's and the walker's route planners on small hand-built levels: the side each group
// of gates and walls is passed on, and the way over touching ground to the chest or off an
// open edge.

#include "bot/BandChoice.h"
#include "bot/LanePlan.h"
#include "bot/WalkRoute.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;
using platform::Vec2;
using platform::Vec3;

namespace {

SightFeature Feature(SightKind kind, Vec3 min, Vec3 max, MultiplyGate::Signum op = {},
                     int amount = 0) {
    SightFeature f;
    f.kind = kind;
    f.box = {min, max};
    f.op = op;
    f.amount = amount;
    f.topLow = max.y;
    return f;
}

SightFeature Gate(float x0, float x1, float z, MultiplyGate::Signum op, int amount) {
    return Feature(SightKind::Gate, {x0, 0, z}, {x1, 6, z + 0.6f}, op, amount);
}

SightFeature Wall(float x0, float x1, float z) {
    return Feature(SightKind::Solid, {x0, 0, z}, {x1, 1.2f, z + 1});
}

SightFeature Ground(float x0, float x1, float z0, float z1, float top) {
    return Feature(SightKind::Ground, {x0, top - 0.5f, z0}, {x1, top, z1});
}

LevelSight Sorted(std::vector<SightFeature> features) {
    LevelSight sight;
    sight.features = std::move(features);
    std::stable_sort(
        sight.features.begin(), sight.features.end(),
        [](const SightFeature& a, const SightFeature& b) { return a.box.min.z < b.box.min.z; });
    return sight;
}

}  // namespace

TEST(LanePlan, TakesTheBestSideOfEachGroupAndTheWorstWhenLosing) {
    using S = MultiplyGate::Signum;
    // +6 left, -6 right; a wall on the left; x3 left, /2 right.
    const LevelSight sight =
        Sorted({Gate(-4.8f, -1.2f, 30, S::Plus, 6), Gate(1.2f, 4.8f, 30, S::Minus, 6),
                Wall(-4.75f, -1.25f, 60), Gate(-4.8f, -1.2f, 90, S::Multiply, 3),
                Gate(1.2f, 4.8f, 90, S::Divide, 2)});
    const LanePlan win = PlanLanes(sight, 10, 0, 0, 3, BotGoal::Win);
    ASSERT_EQ(win.lanes.size(), 3u);
    EXPECT_LT(win.lanes[0].x, -0.7f);
    EXPECT_GT(win.lanes[1].x, -0.75f) << "clear of the wall";
    EXPECT_LT(win.lanes[2].x, -0.7f);
    EXPECT_EQ(win.expectedStack, 48);
    for (const Lane& lane : win.lanes) EXPECT_LE(std::fabs(lane.x), 3.0f) << "within the track";
    EXPECT_FLOAT_EQ(LaneAt(win, 10, 0), win.lanes[0].x) << "the next group ahead";
    EXPECT_FLOAT_EQ(LaneAt(win, 200, 1.5f), 1.5f) << "nothing left: it holds where it is";
    // A late player turns to a group only once it comes within sight.
    EXPECT_FLOAT_EQ(LaneAt(win, 40, 0.5f, 50), 0.5f) << "the wall at 60 not seen yet";
    EXPECT_FLOAT_EQ(LaneAt(win, 40, 0.5f, 60), win.lanes[1].x) << "seen";

    // Losing: into the minus gate, then straight into the wall, which a runner cannot pass.
    const LanePlan lose = PlanLanes(sight, 10, 0, 0, 3, BotGoal::Lose);
    ASSERT_EQ(lose.lanes.size(), 3u);
    EXPECT_GT(lose.lanes[0].x, 0.7f);
    EXPECT_LT(lose.lanes[1].x, -0.75f);
}

// An empty stack is a lost level: a band that leaves exactly 0 is as deadly as one that
// leaves less, whether a gate or a bump takes the last item.
TEST(BandChoice, ABandThatLeavesAnEmptyStackIsDeadly) {
    using S = MultiplyGate::Signum;
    const SightFeature minus3 = Gate(-1, 1, 10, S::Minus, 3);
    const SightFeature wall = Wall(-1, 1, 10);
    struct Case {
        const SightFeature* thing;
        int64_t stack;
        int64_t left;
        bool dead;
    } cases[] = {{&minus3, 4, 1, false},
                 {&minus3, 3, 0, true},
                 {&minus3, 2, 0, true},
                 {&wall, 2, 1, false},
                 {&wall, 1, 0, true}};
    for (const Case& c : cases) {
        const Outcome o = Through({c.thing}, {-0.5f, 0.5f}, c.stack, 0.5f, Across::Side);
        EXPECT_EQ(o.stack, c.left) << c.stack;
        EXPECT_EQ(o.dead, c.dead) << c.stack << " through " << (c.thing == &wall ? "a wall" : "-3");
    }
}

// A kill zone straight ahead keeps the stack whole, but the runner never takes a lane it knows
// is deadly: it pays one item at the gate beside it.
TEST(LanePlan, NeverTakesALaneItKnowsIsDeadly) {
    const LevelSight sight = Sorted({Feature(SightKind::FailGround, {-3, -1, 30}, {1, 0, 31}),
                                     Gate(1, 3, 30, MultiplyGate::Signum::Minus, 1)});
    const LanePlan win = PlanLanes(sight, 10, 0, 0, 3, BotGoal::Win);
    ASSERT_EQ(win.lanes.size(), 1u);
    EXPECT_GT(win.lanes[0].x, 1.5f);
    EXPECT_EQ(win.expectedStack, 9);
}

TEST(WalkRoute, CrossesTouchingGroundToTheChestOrWalksOffAnOpenEdge) {
    const SightFeature chest = Feature(SightKind::Chest, {16, 3, 20}, {24, 7, 22});
    const SightFeature killZone = Feature(SightKind::KillZone, {-60, -9, -60}, {60, -8, 60});
    // Two plateaus at height 3 joined by a narrow bridge at z 10..11.5, a block beyond the
    // first too tall to step onto, and a rail along the first one's left side.
    const SightFeature rail = Feature(SightKind::Solid, {-4.5f, 3, -4}, {-4, 4.5f, 12});
    const LevelSight sight =
        Sorted({Ground(-4, 4, -4, 12, 3), Ground(4, 16, 10, 11.5f, 3), Ground(16, 24, 0, 24, 3),
                Ground(-4, 4, 12, 16, 5), rail, chest, killZone});

    const WalkRoute win = PlanWalk(sight, {0, 3, 0}, 0.4f, BotGoal::Win);
    ASSERT_TRUE(win.found);
    ASSERT_GE(win.points.size(), 5u);
    // Square onto the bridge, along it, square off it, to the chest.
    const Vec2 onto = win.points[0], on = win.points[1];
    EXPECT_LT(onto.x, 4);
    EXPECT_GT(on.x, 4);
    for (const Vec2 p : {onto, on}) {
        EXPECT_GE(p.y, 10.4f);
        EXPECT_LE(p.y, 11.1f);
    }
    const Vec2 end = win.points.back();
    EXPECT_GE(end.x, 16);
    EXPECT_GE(end.y, 20 - 0.4f) << "at the chest";

    // Losing: not over the rail on the left but off the open side at the back.
    const WalkRoute lose = PlanWalk(sight, {-2, 3, 0}, 0.4f, BotGoal::Lose);
    ASSERT_TRUE(lose.found);
    EXPECT_LT(lose.points.back().y, -4) << "off the back edge";
    EXPECT_GT(lose.points.back().x, -4);

    // Standing nowhere, there is no route.
    EXPECT_FALSE(PlanWalk(sight, {40, 3, 40}, 0.4f, BotGoal::Win).found);
}
