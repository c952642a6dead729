/*
 * Blends colours and converts between RGB and HSV, with hue held as a fraction of a full turn, not
 * in degrees. Both conversions cut the hue circle into sixths that start at red. HSVToRGB clamps s
 * and v, while RGBToHSV passes its input through unclamped, so a component above 1 gives a v above
 * 1.
 */
#include "platform/math/Rgba.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace platform {

Rgba Rgba::Lerp(Rgba from, Rgba to, float t) {
    t = Mathf::Clamp01(t);
    return {Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
            Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t)};
}

Rgba Rgba::HSVToRGB(float h, float s, float v) {
    // NaN or infinity would survive the wrap below and reach the integer conversion, so it becomes
    // hue 0, red.
    if (!std::isfinite(h)) h = 0.0f;
    h -= std::floor(h);
    if (h >= 1.0f) h = 0.0f;  // a tiny negative h wraps to exactly 1.0f after rounding
    s = Mathf::Clamp01(s);
    v = Mathf::Clamp01(v);

    const float h6 = h * 6.0f;
    // With h = 0.5 and s = v = 1, h6 is 3, so sector is 3 and f is 0; p = 0 and q = 1 then give
    // cyan (0, 1, 1).
    const int sector = Mathf::Clamp(Mathf::FloorToInt(h6), 0, 5);
    const float f = h6 - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void Rgba::RGBToHSV(Rgba c, float& h, float& s, float& v) {
    const float maxC = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    const float minC = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys leave before the divisions by delta; the negated test sends a NaN delta the same way.
    if (!(delta > 0.0f)) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (maxC == c.r) {
        sixths = (c.g - c.b) / delta;
    } else if (maxC == c.g) {
        sixths = (c.b - c.r) / delta + 2.0f;
    } else {
        sixths = (c.r - c.g) / delta + 4.0f;
    }
    h = sixths / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sixths = -0.5 and h = -0.083,
    // which wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
    if (h >= 1.0f) h = 0.0f;
}

}  // namespace platform
