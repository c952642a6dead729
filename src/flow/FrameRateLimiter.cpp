/*
 * Holds the main loop back to a target frame rate. Each frame onFrame passes the frame time to
 * SleepMilliseconds, which only calculates and so can be called on its own, and then sleeps for
 * the result.
 */
#include "flow/FrameRateLimiter.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace game {

using namespace platform;

int32_t FrameRateLimiter::SleepMilliseconds(float maxFrames, float deltaTime) {
    if (maxFrames >= 60) return 0;
    const double target = std::max(maxFrames, 4.0f);
    // At 30 frames a second and a frame of 0.02 s, 33.3 - 20 leaves 13 ms.
    const double ms = 1000.0 / target - 1000.0 * static_cast<double>(deltaTime);
    // Truncated toward zero; what does not fit a 32-bit count is no sleep or the longest one.
    if (!(ms >= 1)) return 0;
    // Checked before the cast, because converting an out-of-range double to an integer is
    // undefined behaviour.
    if (ms >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(ms);
}

void FrameRateLimiter::onFrame() {
    if (MaxFrames < 4) MaxFrames = 4;
    const int32_t ms = SleepMilliseconds(MaxFrames, Time::deltaTime());
    if (ms >= 1) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SKIPPERHOP_COMPONENT(FrameRateLimiter, "FrameRateLimiter") {
    t.Field("MaxFrames", &FrameRateLimiter::MaxFrames)
        .Doc("the most frames a second the game draws (at least 4)");
}

}  // namespace game
