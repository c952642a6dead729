/*
 * Answers game code's time queries from the Clock of the current World, looked up afresh on each
 * call, so a World must exist. No time is kept here: World::Frame advances the values, and the
 * setters change only settings that it reads.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

#include <algorithm>

namespace platform {

namespace {
Clock& C() {
    return World::Current().clock();
}
}  // namespace

float Time::time() {
    return static_cast<float>(C().inPhysicsStep ? C().fixedTime : C().time);
}
float Time::deltaTime() {
    return C().inPhysicsStep ? C().fixedDeltaTime : C().deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
// A step shorter than this would never drain the accumulator.
void Time::SetFixedDeltaTime(float seconds) {
    C().fixedDeltaTime = std::max(seconds, 1e-4f);
}
float Time::timeScale() {
    return C().timeScale;
}
// A negative scale becomes 0. At 0 the scaled deltaTime is 0 and World::PhysicsSteps runs no
// steps, while the unscaled clocks keep moving.
void Time::SetTimeScale(float scale) {
    C().timeScale = std::max(scale, 0.0f);
}
float Time::maximumDeltaTime() {
    return C().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    C().maximumDeltaTime = std::max(seconds, 1e-4f);
}
int Time::targetFrameRate() {
    return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps;
}
int64_t Time::frameCount() {
    return C().frameCount;
}
bool Time::inPhysicsStep() {
    return C().inPhysicsStep;
}

}  // namespace platform
