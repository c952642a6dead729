#pragma once
// A way through a group of things side by side on the track. The things' extents across the
// track (their heights for the flyer, their sides for a runner) cut that axis into bands;
// what a band passes through tells the stack it leaves, and whether the character gets
// through at all.

#include "bot/LevelSight.h"

#include <cstdint>
#include <vector>

namespace game {

enum class Across { Height, Side };

struct Band {
    float a = 0, b = 0;
};

struct Outcome {
    int64_t stack = 0;
    int bumps = 0;
    bool dead = false;
};

// What passing through `band` does to `stack`, for a character of radius r. A runner cannot
// be knocked back past a solid thing: with solidsStop it ends the run.
Outcome Through(const std::vector<const SightFeature*>& group, Band band, int64_t stack, float r,
                Across across, bool solidsStop = false);

// The edges of the group's things, widened by r and clamped to [lo, hi], sorted, each once,
// with lo and hi themselves.
std::vector<float> Cuts(const std::vector<const SightFeature*>& group, float lo, float hi, float r,
                        Across across);

}  // namespace game
