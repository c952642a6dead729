/*
 * Turns the features seen into height corridors along z, then answers how high to be at a given
 * point. PlanFlight walks the things ahead in the order the sight lists them, carrying the stack
 * from group to group through Choose, and adds corridors for finishes, pits and the staircase.
 * Corridors may overlap: FloorAt takes the highest floor and CeilingAt the lowest ceiling among
 * those not yet passed. The grouping relies on features coming in order of their near edge.
 */
#include "bot/FlightPlan.h"

#include "bot/BandChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace game {

namespace {

// Far outside real heights: -kNone as a floor or kNone as a ceiling means no limit. It also starts
// off the searches for a minimum or maximum.
constexpr float kNone = 1e6f;
constexpr float kGravity = 9.81f;

bool OnTrack(const SightBox& box) {
    return box.min.x <= 0.0f && box.max.x >= 0.0f;
}

bool Blocks(SightKind kind) {
    return kind == SightKind::Gate || kind == SightKind::Solid || kind == SightKind::FailGround ||
           kind == SightKind::KillZone;
}

// The top of what stands under the track at z, or nothing.
std::optional<float> GroundTop(const LevelSight& sight, float z) {
    // Where pieces of ground overlap, the highest one counts.
    std::optional<float> top;
    for (const SightFeature& f : sight.features)
        if (f.kind == SightKind::Ground && OnTrack(f.box) && f.box.min.z <= z && f.box.max.z >= z)
            top = std::max(top.value_or(-kNone), f.box.max.y);
    return top;
}

// Picks the height band through one group of things side by side on the track.
Corridor Choose(const std::vector<const SightFeature*>& group, float floor, float r, int64_t& stack,
                BotGoal goal) {
    float zA = kNone, zB = -kNone;
    for (const SightFeature* f : group) {
        zA = std::min(zA, f->box.min.z);
        zB = std::max(zB, f->box.max.z);
    }
    // The centre can't get lower than one radius above the ground, so the bands start there.
    const std::vector<float> cuts = Cuts(group, floor + r, kFlightCeiling, r, Across::Height);

    double bestScore = -std::numeric_limits<double>::infinity();
    Band best{floor + r, kFlightCeiling};
    // If each band is too thin or fatal, this stands: the full range of heights and an unchanged
    // stack.
    Outcome bestOutcome{stack, 0, false};
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Band band{cuts[i], cuts[i + 1]};
        const float height = band.b - band.a;
        if (height < 0.3f) continue;
        const Outcome o = Through(group, band, stack, r, Across::Height);
        double score = 0;
        if (goal == BotGoal::Lose) {
            // A fatal band far outweighs the rest; among bands that don't kill, a smaller stack
            // and more bumps score higher.
            score = (o.dead ? 1e7 : 0) - static_cast<double>(o.stack) + o.bumps * 2;
        } else {
            // From height 1, a band 1.4 high that leaves 12 scores 120 - 0.5 - 15 = 104.5. One 3
            // high that leaves 11 scores 109.5 and wins: the easier band is worth one of the
            // stack.
            if (o.dead) continue;
            // A band the flaps cannot hold is worth less; a low one is quicker to reach.
            score = static_cast<double>(o.stack) * 10 - o.bumps * 40 - band.a * 0.5 -
                    (height < 1.6f ? 15 : 0);
        }
        if (score > bestScore) {
            bestScore = score;
            best = band;
            bestOutcome = o;
        }
    }
    stack = bestOutcome.stack;
    // Keeps off the band's edges by a fifth of its height, 0.3 at most: 1 to 2 becomes 1.2 to 1.8.
    const float m = std::min(0.3f, (best.b - best.a) * 0.2f);
    Corridor c{zA - r - 0.4f, zB + r + 0.4f, best.a + m, best.b - m};
    // The floor of the track needs no flapping to stay on; the top is open sky.
    if (best.a <= floor + r + 0.01f) c.lo = -kNone;
    if (best.b >= kFlightCeiling) c.hi = kFlightCeiling;
    // Losing on purpose through a solid band: stay in it without clearing it.
    if (goal == BotGoal::Lose && bestOutcome.dead && c.lo == -kNone) c.hi = floor + r + 0.6f;
    return c;
}

}  // namespace

FlightPlan PlanFlight(const LevelSight& sight, int64_t stack, float fromZ, BotGoal goal) {
    FlightPlan plan;
    const float r = sight.playerRadius;
    std::vector<const SightFeature*> steps;
    std::vector<const SightFeature*> ahead;
    float trackStart = kNone, trackEnd = -kNone;
    for (const SightFeature& f : sight.features) {
        if (!OnTrack(f.box)) continue;
        // Ground is measured before passed things are dropped, so trackStart and trackEnd span the
        // whole track even when planning from the middle.
        if (f.kind == SightKind::Ground) {
            trackStart = std::min(trackStart, f.box.min.z);
            trackEnd = std::max(trackEnd, f.box.max.z);
        }
        if (f.box.max.z + r < fromZ) continue;
        if (f.kind == SightKind::Step)
            steps.push_back(&f);
        else
            ahead.push_back(&f);
    }

    // A kill zone below the lowest ground catches falls; it stands in nobody's way.
    float lowestGround = kNone;
    for (const SightFeature& f : sight.features)
        if (f.kind == SightKind::Ground && OnTrack(f.box))
            lowestGround = std::min(lowestGround, f.box.max.y);
    const auto UnderTrack = [&](const SightFeature& f) {
        return f.kind == SightKind::KillZone && f.box.max.y <= lowestGround;
    };
    // These must go before grouping, or a long kill zone under the track would join everything
    // above it into one group.
    ahead.erase(std::remove_if(ahead.begin(), ahead.end(),
                               [&](const SightFeature* f) { return UnderTrack(*f); }),
                ahead.end());

    // Groups of blocking things that overlap along the track, taken in order.
    for (size_t i = 0; i < ahead.size();) {
        const SightFeature& first = *ahead[i];
        if (!Blocks(first.kind) || UnderTrack(first)) {
            const float top = first.box.max.y;
            // A machine takes its amount off the stack but never below zero: 10 with an amount of
            // 4 goes on as 6, and 3 as 0.
            if (first.kind == SightKind::Machine) {
                stack = stack > first.amount ? stack - first.amount : 0;
            } else if (first.kind == SightKind::Finish || first.kind == SightKind::Chest) {
                // Through it to win; over it and on past the end to lose.
                if (goal == BotGoal::Lose)
                    plan.corridors.push_back({first.box.min.z - r - 1, first.box.max.z + r + 1,
                                              top + r + 0.5f, kFlightCeiling});
                else
                    plan.corridors.push_back(
                        {first.box.min.z - r, first.box.max.z + r, -kNone, top - r - 0.3f});
            }
            ++i;
            continue;
        }
        std::vector<const SightFeature*> group{&first};
        float zEnd = first.box.max.z;
        size_t j = i + 1;
        // zEnd grows with each thing taken, so things can chain: 10 to 11, 11.4 to 12 and 12.3 to
        // 13 make one group. Things that don't block are passed over without ending it.
        for (; j < ahead.size() && ahead[j]->box.min.z <= zEnd + 0.5f; ++j) {
            if (!Blocks(ahead[j]->kind)) continue;
            group.push_back(ahead[j]);
            zEnd = std::max(zEnd, ahead[j]->box.max.z);
        }
        const float floor = GroundTop(sight, first.box.min.z).value_or(0.0f);
        // Choose also lowers or raises stack, so the next group is weighed with what this one
        // leaves.
        plan.corridors.push_back(Choose(group, floor, r, stack, goal));
        // Skip what the group took, keeping what lay between for the next pass.
        std::vector<const SightFeature*> rest(ahead.begin() + static_cast<long>(i) + 1,
                                              ahead.begin() + static_cast<long>(j));
        rest.erase(std::remove_if(rest.begin(), rest.end(),
                                  [](const SightFeature* f) { return Blocks(f->kind); }),
                   rest.end());
        // The group is replaced by what lay between, and i stays put so that the next pass starts
        // there. Each pass removes at least the first thing, so the loop ends.
        ahead.erase(ahead.begin() + static_cast<long>(i), ahead.begin() + static_cast<long>(j));
        ahead.insert(ahead.begin() + static_cast<long>(i), rest.begin(), rest.end());
    }

    // Pits: stretches of the track with nothing under it.
    const float stairStart = steps.empty() ? kNone : steps.front()->box.min.z;
    const float scanEnd = std::min(trackEnd, stairStart);
    std::optional<float> pitStart;
    float lastTop = 0;
    // Looks for ground every half unit, up to the staircase or the end of the track. A pit gives a
    // corridor only once ground is found again beyond it.
    for (float z = std::max(trackStart, fromZ); z <= scanEnd + 0.5f; z += 0.5f) {
        const std::optional<float> top = GroundTop(sight, z);
        if (!top && !pitStart && z < scanEnd) pitStart = z;
        // To lose, both limits are -kNone: no floor asks for a flap, and the ceiling forbids every
        // one. To win, the corridor clears the higher of the two rims.
        if (top && pitStart) {
            const float high = std::max(lastTop, *top);
            if (goal == BotGoal::Lose)
                plan.corridors.push_back({*pitStart - 2, z, -kNone, -kNone});
            else
                plan.corridors.push_back(
                    {*pitStart - r - 0.5f, z + r + 0.5f, high + r + 0.8f, kFlightCeiling});
            pitStart.reset();
        }
        if (top) lastTop = *top;
    }

    // The staircase: the first step to win, the best one within reach for the high score.
    if (!steps.empty() && goal != BotGoal::Lose) {
        // Sorted by near edge, so the steps before the target's index are those to fly over on the
        // way.
        std::sort(steps.begin(), steps.end(), [](const SightFeature* a, const SightFeature* b) {
            return a->box.min.z < b->box.min.z;
        });
        // Without a better step in reach the first one stays the target, and on a tie the nearer
        // one does. With r 0.5 a step is in reach when its top is below 12.
        size_t target = 0;
        if (goal == BotGoal::BestStep)
            for (size_t k = 0; k < steps.size(); ++k)
                if (steps[k]->box.max.y + r + 1.5f < kFlightCeiling &&
                    steps[k]->amount > steps[target]->amount)
                    target = k;
        for (size_t k = 0; k < target; ++k)
            plan.corridors.push_back({steps[k]->box.min.z - r - 0.3f, steps[k]->box.max.z,
                                      steps[k]->box.max.y + r + 0.45f, kFlightCeiling});
        const SightFeature& t = *steps[target];
        // No floor and a low ceiling, from just past the near edge, bring the character down onto
        // the step.
        plan.corridors.push_back({t.box.min.z + 0.3f, t.box.max.z, -kNone, t.box.max.y + r + 0.9f});
        plan.targetMultiplier = t.amount;
    }
    plan.expectedStack = stack;
    std::sort(plan.corridors.begin(), plan.corridors.end(),
              [](const Corridor& a, const Corridor& b) { return a.zA < b.zA; });
    return plan;
}

// A floor still ahead is lowered by the climb left before it: 5 at z 10 asks for 3.2 at z 6 with
// 0.45 a metre. The result is -kNone when nothing asks for height.
float FloorAt(const FlightPlan& plan, float z, float climbPerMetre) {
    float lo = -kNone;
    for (const Corridor& c : plan.corridors) {
        if (c.zB < z || c.lo <= -kNone) continue;
        lo = std::max(lo, z >= c.zA ? c.lo : c.lo - climbPerMetre * (c.zA - z));
    }
    return lo;
}

float CeilingAt(const FlightPlan& plan, float z, float speed) {
    float hi = kNone;
    for (const Corridor& c : plan.corridors) {
        if (c.zB < z) continue;
        if (z >= c.zA) {
            hi = std::min(hi, c.hi);
        } else {
            // The ceiling ahead is raised by what can be fallen in the time left. Using 0.4 where
            // free fall has 0.5 leaves a margin: 10 ahead at speed 5 is 2 seconds, or 15.7 higher.
            const float t = (c.zA - z) / std::max(speed, 1.0f);
            hi = std::min(hi, c.hi + 0.4f * kGravity * t * t);
        }
    }
    return hi;
}

}  // namespace game
