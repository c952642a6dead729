/*
 * Flattens the level's ground, walls and kill zones into rectangles seen from above, finds the one
 * under the walker's feet and searches outward from it for the shortest walks. Two pieces are
 * joined wherever Crossing finds a step between them, and the search keeps one entry point per
 * piece. What follows depends on the goal: the cheapest walk to a chest or finish, or the cheapest
 * way off an edge. Nothing is kept between calls, so a caller can plan again as often as the level
 * moves.
 */
#include "bot/WalkRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace game {

using namespace platform;

namespace {

constexpr float kTouch = 0.05f;   // pieces this close count as touching
constexpr float kInset = 0.8f;    // how far either side of an edge the walker squares up
constexpr float kOffEdge = 1.5f;  // how far past an open edge it walks to fall
constexpr float kUnreached = std::numeric_limits<float>::max();

// A level piece as an upright box, its sides along the axes. Points on the ground are Vec2, whose
// y is the world's z.
struct Piece {
    float x0, x1, z0, z1;
    float low, top;  // its top face's height, from the lowest corner to the highest
};

Piece PieceOf(const SightFeature& f) {
    return {f.box.min.x, f.box.max.x, f.box.min.z, f.box.max.z, f.topLow, f.box.max.y};
}

bool Inside(const Piece& p, Vec2 at, float margin) {
    return at.x >= p.x0 - margin && at.x <= p.x1 + margin && at.y >= p.z0 - margin &&
           at.y <= p.z1 + margin;
}

// The inset is capped at half the piece's size, as std::clamp needs its lower limit no higher than
// its upper. A piece from 0 to 0.6 with an inset of 0.4 gets 0.3, so both limits meet at its
// middle.
Vec2 Clamp(const Piece& p, Vec2 at, float inset) {
    const float ix = std::min(inset, (p.x1 - p.x0) * 0.5f);
    const float iz = std::min(inset, (p.z1 - p.z0) * 0.5f);
    return {std::clamp(at.x, p.x0 + ix, p.x1 - ix), std::clamp(at.y, p.z0 + iz, p.z1 - iz)};
}

// Where the walker steps from a to b: a point on a's side of their shared edge and one on b's.
std::optional<std::pair<Vec2, Vec2>> Crossing(const Piece& a, const Piece& b) {
    const float x0 = std::max(a.x0, b.x0), x1 = std::min(a.x1, b.x1);
    const float z0 = std::max(a.z0, b.z0), z1 = std::min(a.z1, b.z1);
    // A small gap leaves x0 slightly above x1, which still counts as touching.
    if (x0 > x1 + kTouch || z0 > z1 + kTouch) return std::nullopt;
    // Overlapping height ranges give a negative difference and pass. A ramp from 0 to 2 joins a
    // pad at 2.5 (0.5 apart) but not one at 2.7.
    if (std::max(a.low, b.low) - std::min(a.top, b.top) > kWalkClimb) return std::nullopt;
    const Vec2 mid{(x0 + x1) * 0.5f, (z0 + z1) * 0.5f};
    // The shared edge runs along the longer side of the overlap; step across the other way.
    const bool acrossX = (x1 - x0) < (z1 - z0);
    // The centres tell which way b lies. With a over x 0 to 10, b over x 10 to 20 and both over z
    // 0 to 4, the middle is (10, 2) and the walker goes from (9.2, 2) to (10.8, 2).
    const float ax = (a.x0 + a.x1) * 0.5f, bx = (b.x0 + b.x1) * 0.5f;
    const float az = (a.z0 + a.z1) * 0.5f, bz = (b.z0 + b.z1) * 0.5f;
    const Vec2 step =
        acrossX ? Vec2{bx > ax ? kInset : -kInset, 0} : Vec2{0, bz > az ? kInset : -kInset};
    return std::make_pair(Clamp(a, mid - step, 0.4f), Clamp(b, mid + step, 0.4f));
}

// Whether the straight walk from a to b passes through a wall standing on `top`.
bool Walled(const std::vector<Piece>& walls, Vec2 a, Vec2 b, float top, float radius) {
    // Samples lie less than 0.25 apart, and the added one keeps the division below from being by
    // zero when a and b coincide.
    const int samples = static_cast<int>(Vec2::Distance(a, b) / 0.25f) + 1;
    for (const Piece& w : walls) {
        // Anything rising less than 0.3 above the ground does not block the walk.
        if (w.top < top + 0.3f) continue;
        for (int i = 0; i <= samples; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(samples);
            if (Inside(w, a + (b - a) * t, radius)) return true;
        }
    }
    return false;
}

}  // namespace

WalkRoute PlanWalk(const LevelSight& sight, Vec3 feet, float radius, BotGoal goal) {
    std::vector<Piece> ground, walls, killZones;
    std::vector<const SightFeature*> goals;
    for (const SightFeature& f : sight.features) {
        if (f.kind == SightKind::Ground) ground.push_back(PieceOf(f));
        if (f.kind == SightKind::Solid) walls.push_back(PieceOf(f));
        if (f.kind == SightKind::KillZone) killZones.push_back(PieceOf(f));
        if (f.kind == SightKind::Chest || f.kind == SightKind::Finish) goals.push_back(&f);
    }
    const Vec2 at{feet.x, feet.z};
    std::optional<size_t> start;
    for (size_t i = 0; i < ground.size(); ++i) {
        const Piece& p = ground[i];
        // Feet may be up to 1 unit off the piece's height range. Where pieces lie above one
        // another, the one whose top is nearest the feet wins.
        if (!Inside(p, at, kTouch) || feet.y < p.low - 1.0f || feet.y > p.top + 1.0f) continue;
        if (!start || std::fabs(p.top - feet.y) < std::fabs(ground[*start].top - feet.y)) start = i;
    }
    WalkRoute route;
    if (!start) return route;

    // Shortest walks from piece to piece, each piece entered at one point.
    const size_t n = ground.size();
    // For each piece: the walk's length to its entry point, that point, the last point on the
    // piece before it, and which piece that was (n for none).
    std::vector<float> dist(n, kUnreached);
    std::vector<Vec2> entry(n), approach(n);
    std::vector<size_t> from(n, n), order;
    std::vector<bool> done(n, false);
    dist[*start] = 0;
    entry[*start] = at;
    // Dijkstra's search: the nearest open piece is settled each round, after which its entry no
    // longer changes. It ends when no reachable piece is left, so order holds reachable pieces
    // only, nearest first.
    for (;;) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && dist[i] < kUnreached && (best == n || dist[i] < dist[best])) best = i;
        if (best == n) break;
        done[best] = true;
        order.push_back(best);
        for (size_t j = 0; j < n; ++j) {
            if (done[j]) continue;
            const auto cross = Crossing(ground[best], ground[j]);
            if (!cross) continue;
            const float d = dist[best] + Vec2::Distance(entry[best], cross->first) +
                            Vec2::Distance(cross->first, cross->second);
            if (d < dist[j]) {
                dist[j] = d;
                entry[j] = cross->second;
                approach[j] = cross->first;
                from[j] = best;
            }
        }
    }
    // Follows the links back from the piece, so each entry is pushed before its approach and the
    // reversal puts both right. For the start piece the list is empty.
    const auto PathTo = [&](size_t piece) {
        std::vector<Vec2> points;
        for (size_t p = piece; p != *start; p = from[p]) {
            points.push_back(entry[p]);
            points.push_back(approach[p]);
        }
        std::reverse(points.begin(), points.end());
        return points;
    };

    float bestCost = kUnreached;
    if (goal != BotGoal::Lose) {
        for (const SightFeature* g : goals) {
            const Vec2 centre{(g->box.min.x + g->box.max.x) * 0.5f,
                              (g->box.min.z + g->box.max.z) * 0.5f};
            for (size_t i : order) {
                const Piece& p = ground[i];
                // The piece must lie under the goal's centre, at a height that fits: for a box
                // from 1 to 3 high, tops from -0.5 to 3 pass.
                if (!Inside(p, centre, radius) || p.top > g->box.max.y ||
                    p.top < g->box.min.y - 1.5f)
                    continue;
                const Vec2 end = Clamp(p, centre, radius);
                const float cost = dist[i] + Vec2::Distance(entry[i], end);
                if (cost >= bestCost) continue;
                bestCost = cost;
                route.points = PathTo(i);
                route.points.push_back(end);
            }
        }
    } else {
        // Off an edge with no ground beyond it, no wall before it and a kill zone below.
        for (size_t i : order) {
            const Piece& p = ground[i];
            const Vec2 e = entry[i];
            // The ways out run straight from the entry point to each of the four sides, paired
            // with the direction that leads outward.
            const Vec2 sides[4][2] = {{{p.x0, e.y}, {-1, 0}},
                                      {{p.x1, e.y}, {1, 0}},
                                      {{e.x, p.z0}, {0, -1}},
                                      {{e.x, p.z1}, {0, 1}}};
            for (const auto& side : sides) {
                const Vec2 edge = side[0];
                const Vec2 off = edge + side[1] * kOffEdge;
                const bool caught = std::any_of(killZones.begin(), killZones.end(),
                                                [&](const Piece& k) { return Inside(k, off, 0); });
                // Ground is widened by the walker's radius, since a body that still overlaps a
                // piece may not drop.
                const bool landing = std::any_of(ground.begin(), ground.end(), [&](const Piece& g) {
                    return Inside(g, off, radius);
                });
                if (!caught || landing || Walled(walls, e, off, p.top, radius)) continue;
                const float cost = dist[i] + Vec2::Distance(e, off);
                if (cost >= bestCost) continue;
                bestCost = cost;
                route.points = PathTo(i);
                route.points.push_back(off);
                // A second point, 3 units past the edge, keeps the walker pushing outward once it
                // has reached the first.
                route.points.push_back(off + side[1] * kOffEdge);
            }
        }
    }
    route.found = bestCost < kUnreached;
    return route;
}

}  // namespace game
