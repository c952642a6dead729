/*
 * Cuts the breadth of the track into bands and works out what each band does to the stack. Cuts
 * puts an edge wherever the things touched can change, so Through holds for a centre anywhere
 * between two neighbouring edges.
 */
#include "bot/BandChoice.h"

#include <algorithm>

namespace game {

namespace {

float Low(const SightBox& box, Across across) {
    return across == Across::Height ? box.min.y : box.min.x;
}

float High(const SightBox& box, Across across) {
    return across == Across::Height ? box.max.y : box.max.x;
}

}  // namespace

Outcome Through(const std::vector<const SightFeature*>& group, Band band, int64_t stack, float r,
                Across across, bool solidsStop) {
    Outcome out{stack, 0, false};
    for (const SightFeature* f : group) {
        // Edges that only meet don't count: with r 0.5 a box from 2 to 4 is met between 1.5 and
        // 4.5, and a band from 0 to 1.5 clears it.
        if (Low(f->box, across) - r >= band.b || High(f->box, across) + r <= band.a) continue;
        switch (f->kind) {
            case SightKind::Gate:
                out.stack = ApplyGate(f->op, f->amount, out.stack);
                break;
            case SightKind::Solid:
                out.stack -= 1;
                out.bumps += 1;
                out.dead = out.dead || solidsStop;
                break;
            default:
                out.dead = true;
                break;
        }
        // Checked after each thing, so a stack that runs out isn't saved by a later gate.
        if (out.stack <= 0) out.dead = true;
    }
    return out;
}

std::vector<float> Cuts(const std::vector<const SightFeature*>& group, float lo, float hi, float r,
                        Across across) {
    std::vector<float> cuts{lo, hi};
    for (const SightFeature* f : group) {
        cuts.push_back(Low(f->box, across) - r);
        cuts.push_back(High(f->box, across) + r);
    }
    for (float& c : cuts) c = std::clamp(c, lo, hi);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

}  // namespace game
