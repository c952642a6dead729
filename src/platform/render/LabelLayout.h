#pragma once
// Places the world's text labels on screen for one frame so no two overlap. Each label wants to
// sit centred on its anchor (the screen point above its object); the nearest labels keep their
// place and a farther one that would cover a placed label is nudged sideways when a small step
// clears it, else stacked above. Data only: the front end projects the anchors and draws.

#include "platform/math/Vec2.h"

#include <cstdint>
#include <vector>

namespace platform {

struct LabelBox {
    Vec2 anchor;      // where the label's centre wants to be, in screen pixels
    Vec2 size;        // its width and height in pixels
    float depth = 0;  // distance from the camera: nearer labels are placed first
    Vec2 centre;      // where it was placed (set by LabelLayout::Place)
};

class LabelLayout {
  public:
    // Sets every box's centre. gap is the clear space kept between two labels. The result
    // depends only on the boxes, not on their order in the list (ties in depth go by anchor).
    void Place(std::vector<LabelBox>& boxes, float gap);

    static bool Overlap(const LabelBox& a, const LabelBox& b, float gap);

  private:
    std::vector<uint32_t> order_;
    std::vector<uint32_t> placed_;
};

}  // namespace platform
