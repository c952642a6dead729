#pragma once
// The bot's route through a level: for stretches of the track, the heights the character's
// centre should keep. At each group of gates, hoops and obstacles side by side the route
// takes the height band that leaves the best stack (or, when losing on purpose, the worst);
// it crosses pits high or drops into them, and at the staircase it picks the step to land on.

#include "bot/BotGoal.h"
#include "bot/LevelSight.h"

#include <cstdint>
#include <vector>

namespace game {

struct Corridor {
    float zA = 0, zB = 0;  // along the track
    float lo = 0, hi = 0;  // the centre's height
};

struct FlightPlan {
    std::vector<Corridor> corridors;
    int64_t expectedStack = 0;  // what the route should leave at the end
    int targetMultiplier = 0;   // the step it aims for, 0 when there is none
};

// The highest the route ever asks the character to fly.
inline constexpr float kFlightCeiling = 14.0f;

FlightPlan PlanFlight(const LevelSight& sight, int64_t stack, float fromZ, BotGoal goal);

// The height the route wants at z, with room to climb or fall to what comes next.
float FloorAt(const FlightPlan& plan, float z, float climbPerMetre);
float CeilingAt(const FlightPlan& plan, float z, float speed);

}  // namespace game
