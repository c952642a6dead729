#include "platform/render/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

bool LabelLayout::Overlap(const LabelBox& a, const LabelBox& b, float gap) {
    // A hundredth of a pixel of slack: a label set exactly at the edge counts as clear
    // whatever the rounding of the sums.
    const Vec2 reach = (a.size + b.size) * 0.5f + Vec2{gap - 0.01f, gap - 0.01f};
    return std::fabs(a.centre.x - b.centre.x) < reach.x &&
           std::fabs(a.centre.y - b.centre.y) < reach.y;
}

void LabelLayout::Place(std::vector<LabelBox>& boxes, float gap) {
    order_.resize(boxes.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const LabelBox& x = boxes[a];
        const LabelBox& y = boxes[b];
        if (x.depth != y.depth) return x.depth < y.depth;
        if (x.anchor.y != y.anchor.y) return x.anchor.y < y.anchor.y;
        if (x.anchor.x != y.anchor.x) return x.anchor.x < y.anchor.x;
        return a < b;
    });
    placed_.clear();
    const auto clear = [&](const LabelBox& box) {
        return std::none_of(placed_.begin(), placed_.end(),
                            [&](uint32_t k) { return Overlap(box, boxes[k], gap); });
    };
    for (const uint32_t i : order_) {
        LabelBox& box = boxes[i];
        box.centre = box.anchor;
        if (!clear(box)) {
            // A nudge of up to half its width to either side keeps it next to its object.
            bool moved = false;
            for (const float side : {1.0f, -1.0f}) {
                LabelBox trial = box;
                for (const uint32_t k : placed_) {
                    if (!Overlap(trial, boxes[k], gap)) continue;
                    const float reach = (trial.size.x + boxes[k].size.x) * 0.5f + gap;
                    trial.centre.x = boxes[k].centre.x + side * reach;
                }
                if (std::fabs(trial.centre.x - box.anchor.x) <= box.size.x * 0.5f && clear(trial)) {
                    box.centre = trial.centre;
                    moved = true;
                    break;
                }
            }
            // Else up the stack: above whatever it still meets, until it meets nothing. Every
            // lift goes up past the top of a placed label it met, so it meets that one no more
            // and this ends within placed_ steps.
            for (size_t lift = 0; !moved && lift <= placed_.size() && !clear(box); ++lift) {
                float top = box.centre.y;
                for (const uint32_t k : placed_) {
                    if (Overlap(box, boxes[k], gap)) {
                        top = std::max(
                            top, boxes[k].centre.y + (boxes[k].size.y + box.size.y) * 0.5f + gap);
                    }
                }
                box.centre.y = top;
            }
        }
        placed_.push_back(i);
    }
}

}  // namespace platform
