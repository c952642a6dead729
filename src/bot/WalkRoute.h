#pragma once
// A walker's route through a walking level. Seen from above, the level's ground is pieces
// (pads, ramps, stairs, bridges) that touch where the walker can step from one to the next;
// the route goes from piece to piece, square across each edge it crosses, to the chest or the
// finish line. Losing on purpose, it walks off the nearest open edge over a kill zone.

#include "bot/BotGoal.h"
#include "bot/LevelSight.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace game {

struct WalkRoute {
    std::vector<platform::Vec2> points;  // (x, z) to walk to, in order
    bool found = false;
};

// Heights between touching pieces the walker steps up or down without a jump.
inline constexpr float kWalkClimb = 0.6f;

WalkRoute PlanWalk(const LevelSight& sight, platform::Vec3 feet, float radius, BotGoal goal);

}  // namespace game
