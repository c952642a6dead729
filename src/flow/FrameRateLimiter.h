#pragma once
// Caps the frame rate by sleeping the main thread for what is left of each frame's share of a
// second. Targets from 4 up to, not including, 60 frames per second are limited.

#include "platform/core/Component.h"

#include <cstdint>

namespace game {

class FrameRateLimiter final : public platform::Component {
  public:
    float MaxFrames = 9999;

    void onFirstFrame() override {}
    void onFrame() override;

    // The sleep of a frame that took deltaTime seconds at the target maxFrames (raised to 4
    // first); 0 when nothing is limited.
    static int32_t SleepMilliseconds(float maxFrames, float deltaTime);
};

}  // namespace game
