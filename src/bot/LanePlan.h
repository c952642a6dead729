#pragma once
// A runner's route: it cannot fly or stop, only move sideways, so at each group of gates and
// walls side by side on the track it picks the side to pass on, the one that leaves the best
// stack (or, when losing on purpose, the one that ends the run soonest).

#include "bot/BotGoal.h"
#include "bot/LevelSight.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace game {

struct Lane {
    float zA = 0, zB = 0;  // the stretch of track the group takes
    float x = 0;           // where the character's centre passes
};

struct LanePlan {
    std::vector<Lane> lanes;  // in order along the track
    int64_t expectedStack = 0;
};

// From fromZ on, for a character at x of radius r that can move within [-halfWidth, halfWidth].
LanePlan PlanLanes(const LevelSight& sight, int64_t stack, float fromZ, float x, float halfWidth,
                   BotGoal goal);

// Where to steer at z: the side of the next group not yet passed, or x when none is left or
// the next group begins past sightZ (a late player has not seen it yet).
float LaneAt(const LanePlan& plan, float z, float x,
             float sightZ = std::numeric_limits<float>::max());

}  // namespace game
