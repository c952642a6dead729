/*
 * Plans where a runner should be from side to side. PlanLanes gathers the things ahead into groups
 * and Choose picks a place to pass each one, starting from the side and stack the last group left.
 * LaneAt then reads the plan for the current z. Features must come in order along the track, since
 * both the grouping and LaneAt take the first that fits.
 */
#include "bot/LanePlan.h"

#include "bot/BandChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

bool InTheWay(const SightFeature& f) {
    return f.kind == SightKind::Gate || f.kind == SightKind::Solid ||
           f.kind == SightKind::FailGround;
}

// The side to pass one group on; `from` is where the character comes from.
Lane Choose(const std::vector<const SightFeature*>& group, float from, float r, float halfWidth,
            int64_t& stack, BotGoal goal) {
    // Staying at from is the fallback when each band is too thin or fatal; the stack then goes on
    // unchanged.
    Lane lane{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), from};
    for (const SightFeature* f : group) {
        lane.zA = std::min(lane.zA, f->box.min.z - r);
        lane.zB = std::max(lane.zB, f->box.max.z + r);
    }
    const std::vector<float> cuts = Cuts(group, -halfWidth, halfWidth, r, Across::Side);
    double bestScore = -std::numeric_limits<double>::infinity();
    Outcome bestOutcome{stack, 0, false};
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Band band{cuts[i], cuts[i + 1]};
        if (band.b - band.a < 0.2f) continue;
        // Through the band as close to where it comes from as the band allows, well inside it.
        const float m = std::min(1.0f, (band.b - band.a) * 0.35f);
        // For a band from 2 to 4 and a runner at 0, m is 0.7 and x is 2.7. At 35 percent a side
        // the limits can't cross, as clamp requires.
        const float x = std::clamp(from, band.a + m, band.b - m);
        // Solids are fatal here, so when winning a band that meets one is dropped.
        const Outcome o = Through(group, band, stack, r, Across::Side, true);
        // Moving sideways costs 1 a unit and one of the stack is worth 10, so distance mostly
        // settles ties.
        double score = -std::fabs(x - from);
        if (goal == BotGoal::Lose) {
            score += (o.dead ? 1e7 : 0) - static_cast<double>(o.stack) * 10;
        } else {
            if (o.dead) continue;
            score += static_cast<double>(o.stack) * 10 - o.bumps * 40;
        }
        if (score > bestScore) {
            bestScore = score;
            bestOutcome = o;
            lane.x = x;
        }
    }
    stack = bestOutcome.stack;
    return lane;
}

}  // namespace

LanePlan PlanLanes(const LevelSight& sight, int64_t stack, float fromZ, float x, float halfWidth,
                   BotGoal goal) {
    const float r = sight.playerRadius;
    std::vector<const SightFeature*> ahead;
    for (const SightFeature& f : sight.features)
        if (InTheWay(f) && f.box.max.z + r >= fromZ) ahead.push_back(&f);
    LanePlan plan;
    // Groups of things that overlap along the track, in order.
    for (size_t i = 0; i < ahead.size();) {
        std::vector<const SightFeature*> group{ahead[i]};
        float zEnd = ahead[i]->box.max.z;
        size_t j = i + 1;
        // Things less than the character's width apart along the track are passed as one, as there
        // is no room to change sides between them.
        for (; j < ahead.size() && ahead[j]->box.min.z <= zEnd + 2 * r; ++j) {
            group.push_back(ahead[j]);
            zEnd = std::max(zEnd, ahead[j]->box.max.z);
        }
        const Lane lane = Choose(group, x, r, halfWidth, stack, goal);
        plan.lanes.push_back(lane);
        x = lane.x;
        i = j;
    }
    plan.expectedStack = stack;
    return plan;
}

float LaneAt(const LanePlan& plan, float z, float x, float sightZ) {
    // Only the first lane not yet passed counts. If it starts beyond sightZ the runner keeps its
    // present x, so it reacts no sooner than it could see.
    for (const Lane& lane : plan.lanes)
        if (lane.zB >= z) return lane.zA <= sightZ ? lane.x : x;
    return x;
}

}  // namespace game
