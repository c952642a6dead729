#pragma once
// The game clocks. The frame loop owns the values; game code reads them through Time.

#include <cstdint>

namespace platform {

struct Clock {
    double time = 0;               // scaled game time at the start of this frame
    double unscaledTime = 0;       // real time since start
    double fixedTime = 0;          // scaled time at the start of the current physics step
    float deltaTime = 0;           // scaled, capped frame delta
    float unscaledDeltaTime = 0;   // real frame delta
    float fixedDeltaTime = 0.02f;  // physics step length
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = 60;
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
    double physicsAccumulator = 0;
};

class Time {
  public:
    // Inside a physics step time and deltaTime read the step's values.
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int64_t frameCount();
    static bool inPhysicsStep();
};

}  // namespace platform
