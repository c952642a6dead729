#pragma once
// The game is laid out for a portrait phone screen. A window of any other shape shows that
// frame as large as fits, centred, with bars beside or above it (as the browser page lays out
// its canvas), so the UI is never cut or stretched whatever the window's shape.

#include <algorithm>

namespace platform {

struct FrameRect {
    int x = 0, y = 0;  // from the bottom left of the drawable, in pixels
    int width = 0, height = 0;
};

inline FrameRect PortraitFrame(int drawableWidth, int drawableHeight) {
    constexpr int kWide = 9, kTall = 16;
    const int w = std::max(drawableWidth, 1);
    const int h = std::max(drawableHeight, 1);
    FrameRect f;
    // Integer arithmetic: the same window size gives the same frame on every machine.
    if (static_cast<long long>(w) * kTall > static_cast<long long>(h) * kWide) {
        f.height = h;
        f.width = std::max(1, static_cast<int>(static_cast<long long>(h) * kWide / kTall));
    } else {
        f.width = w;
        f.height = std::max(1, static_cast<int>(static_cast<long long>(w) * kTall / kWide));
    }
    f.x = (w - f.width) / 2;
    f.y = (h - f.height) / 2;
    return f;
}

}  // namespace platform
