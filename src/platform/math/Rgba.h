#pragma once
// Linear float colour with alpha, components nominally in [0, 1], plus HSV conversion for
// tint pickers and hue-cycling effects.

namespace platform {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Rgba White() { return {1, 1, 1, 1}; }
    static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }

    constexpr bool operator==(const Rgba&) const = default;

    // Componentwise, alpha included; t clamped to [0, 1].
    static Rgba Lerp(Rgba from, Rgba to, float t);

    // h wraps around (1.25 is 0.25); s and v are clamped to [0, 1]. Alpha is 1.
    static Rgba HSVToRGB(float h, float s, float v);
    // Alpha is ignored. h in [0, 1); greys report h = 0 and s = 0.
    static void RGBToHSV(Rgba c, float& h, float& s, float& v);
};

}  // namespace platform
