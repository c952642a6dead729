#include "platform/math/Mathf.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace platform::Mathf {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kHalfPi = kPiD / 2;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// pi/2 in three parts whose leading 33 bits each make k * part exact for |k| < 2^20, so the
// reduced argument keeps its precision far beyond any angle the game produces.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kLargestReduced = 1.0e6;

// Taylor series on |r| <= pi/4; the first term left out is below 1e-19.
double SinKernel(double r) {
    const double r2 = r * r;
    double p = 2.8114572543455206e-15;
    p = p * r2 - 7.6471637318198164e-13;
    p = p * r2 + 1.6059043836821613e-10;
    p = p * r2 - 2.505210838544172e-08;
    p = p * r2 + 2.7557319223985893e-06;
    p = p * r2 - 0.00019841269841269841;
    p = p * r2 + 0.0083333333333333332;
    p = p * r2 - 0.16666666666666666;
    return r + r * r2 * p;
}
double CosKernel(double r) {
    const double r2 = r * r;
    double p = -1.5619206968586225e-16;
    p = p * r2 + 4.7794773323873853e-14;
    p = p * r2 - 1.1470745597729725e-11;
    p = p * r2 + 2.08767569878681e-09;
    p = p * r2 - 2.7557319223985888e-07;
    p = p * r2 + 2.4801587301587302e-05;
    p = p * r2 - 0.0013888888888888889;
    p = p * r2 + 0.041666666666666664;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// x = quadrant * pi/2 + r with |r| <= pi/4 (a hair more from rounding); the quadrant is mod 4.
// The nearest quadrant is floored through an integer (exact at these sizes): floor itself is
// a library call on plain x86-64, and every frame turns a good many rotations.
double Reduce(double x, int& quadrant) {
    if (std::fabs(x) > kLargestReduced) x = std::fmod(x, 4.0 * kPiD);  // exact, if coarse
    const double t = x * kTwoOverPi + 0.5;
    int64_t n = static_cast<int64_t>(t);
    if (static_cast<double>(n) > t) --n;
    const double k = static_cast<double>(n);
    quadrant = static_cast<int>(n & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// Odd series on |t| <= tan(pi/16) after two half-angle steps; the next term is below 1e-19.
double Atan(double x) {
    const bool negative = x < 0;
    x = std::fabs(x);
    const bool inverted = x > 1.0;
    if (inverted) x = 1.0 / x;
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    const double x2 = x * x;
    double p = -1.0 / 23;
    for (int k = 10; k >= 0; --k) p = p * x2 + (k % 2 == 0 ? 1.0 : -1.0) / (2 * k + 1);
    double r = 4.0 * x * p;
    if (inverted) r = kHalfPi - r;
    return negative ? -r : r;
}

}  // namespace

double Sin(double x) {
    // Bullet turns every awake body by the sine and cosine of its spin each step, and most
    // bodies do not spin: zero is what the series gives, without the reduction.
    if (x == 0) return x;
    if (!std::isfinite(x)) return kNaN;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
        case 0:
            return SinKernel(r);
        case 1:
            return CosKernel(r);
        case 2:
            return -SinKernel(r);
        default:
            return -CosKernel(r);
    }
}

double Cos(double x) {
    if (x == 0) return 1;
    if (!std::isfinite(x)) return kNaN;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
        case 0:
            return CosKernel(r);
        case 1:
            return -SinKernel(r);
        case 2:
            return -CosKernel(r);
        default:
            return SinKernel(r);
    }
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (y == 0.0) return (x > 0.0 || (x == 0.0 && !std::signbit(x))) ? y : std::copysign(kPiD, y);
    if (x == 0.0) return std::copysign(kHalfPi, y);
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(x > 0 ? kPiD / 4 : 3 * kPiD / 4, y);
        return std::copysign(x > 0 ? 0.0 : kPiD, y);
    }
    const double a = Atan(std::fabs(y / x));
    return std::copysign(x > 0 ? a : kPiD - a, y);
}

// 2^x = 2^n * e^(f ln 2) with |f| <= 1/2; the series' first dropped term is below 1e-20.
double Exp2(double x) {
    if (std::isnan(x)) return x;
    if (x > 1024.0) return kInf;
    if (x < -1100.0) return 0.0;
    const double n = std::floor(x + 0.5);
    const double t = (x - n) * 0.69314718055994529;
    double p = 7.6471637318198164e-13;
    for (double c :
         {1.1470745597729725e-11, 1.6059043836821613e-10, 2.08767569878681e-09,
          2.505210838544172e-08, 2.7557319223985888e-07, 2.7557319223985893e-06,
          2.4801587301587302e-05, 0.00019841269841269841, 0.0013888888888888889,
          0.0083333333333333332, 0.041666666666666664, 0.16666666666666666, 0.5, 1.0, 1.0}) {
        p = p * t + c;
    }
    return std::ldexp(p, static_cast<int>(n));
}

// log2 x = e + ln(m) / ln 2 with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh((m - 1) / (m + 1)).
double Log2(double x) {
    if (std::isnan(x) || x < 0.0) return kNaN;
    if (x == 0.0) return -kInf;
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double p = 1.0 / 21;
    for (int n = 19; n >= 1; n -= 2) p = p * s2 + 1.0 / n;
    return e + 2.0 * s * p * 1.4426950408889634;
}

double Pow(double x, double y) {
    if (y == 0.0 || x == 1.0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool integral = std::isfinite(y) && std::floor(y) == y;
    const bool odd = integral && std::fabs(y) < 9007199254740992.0 && std::fmod(y, 2.0) != 0.0;
    if (x == 0.0) {
        if (y > 0.0) return odd ? x : 0.0;
        return odd ? std::copysign(kInf, x) : kInf;
    }
    if (x < 0.0) {
        if (std::isinf(y)) return Pow(-x, y);
        if (!integral) return kNaN;
        const double magnitude = Pow(-x, y);
        return odd ? -magnitude : magnitude;
    }
    return Exp2(y * Log2(x));
}

float Sin(float x) {
    return static_cast<float>(Sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(Cos(static_cast<double>(x)));
}
float Acos(float x) {
    if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(Atan2(std::sqrt((1.0 - d) * (1.0 + d)), d));
}
float Asin(float x) {
    if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(Atan2(d, std::sqrt((1.0 - d) * (1.0 + d))));
}
float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Exp2(float x) {
    return static_cast<float>(Exp2(static_cast<double>(x)));
}
float Log2(float x) {
    return static_cast<float>(Log2(static_cast<double>(x)));
}

float Pow(float x, float y) {
    return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y)));
}

}  // namespace platform::Mathf

// Bullet's btSin, btCos, btAcos, btAsin, btAtan2 and btPow call the C library by these names,
// and C libraries disagree in the last bit (glibc's sinf is not musl's), which is enough for a
// tumbling body to end elsewhere. Defining them here, in the program itself, makes every build
// of Bullet (Debian's shared one, the wasm one linked in) use the same functions as the game.
// This file is always linked: the vector and rotation types use the functions above.
#if defined(__GLIBC__)
#define PLATFORM_LIBM_NOEXCEPT noexcept
#else
#define PLATFORM_LIBM_NOEXCEPT
#endif
extern "C" {
float sinf(float x) PLATFORM_LIBM_NOEXCEPT {
    return platform::Mathf::Sin(x);
}
float cosf(float x) PLATFORM_LIBM_NOEXCEPT {
    return platform::Mathf::Cos(x);
}
void sincosf(float x, float* sine, float* cosine) PLATFORM_LIBM_NOEXCEPT {
    *sine = platform::Mathf::Sin(x);
    *cosine = platform::Mathf::Cos(x);
}
float acosf(float x) PLATFORM_LIBM_NOEXCEPT {
    return platform::Mathf::Acos(x);
}
float asinf(float x) PLATFORM_LIBM_NOEXCEPT {
    return platform::Mathf::Asin(x);
}
float atan2f(float y, float x) PLATFORM_LIBM_NOEXCEPT {
    return platform::Mathf::Atan2(y, x);
}
float powf(float x, float y) PLATFORM_LIBM_NOEXCEPT {
    return platform::Mathf::Pow(x, y);
}
}
