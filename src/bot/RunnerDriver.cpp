#include "bot/RunnerDriver.h"

#include "control/LeftRightCharacter.h"
#include "control/RunnerMode.h"
#include "flow/LevelPrefabs.h"
#include "mechanics/StackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/physics/PipeTrack.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using namespace platform;

namespace {

constexpr int kReplanFrames = 20;
constexpr float kKeyTolerance = 0.06f;
constexpr float kMaxSwipe = 80;  // pixels a finger moves in a frame
// Up a pipe's wall past this share of its radius the slide pushes the rider back down.
constexpr float kPipeReach = 0.65f;
// A careful player turns to the next group as soon as the last is passed; a careless one only
// this long before it, less its carelessness times kLateSeconds.
constexpr float kSightSeconds = 1.4f;
constexpr float kLateSeconds = 1.2f;

// How far to the side the runner can go: the lane's half-width, or on a pipe as far up its
// walls as the rider holds.
float HalfWidth(const RunnerMode& mode) {
    if (mode.currentMovement == LeftRightCharacter::Movement::TranslateSwipe)
        return std::max(mode.xConstraint - 0.05f, 0.0f);
    const LevelPrefabs* levels = LevelPrefabs::Instance.get();
    const GameObject* level = levels ? levels->currentLevel.get() : nullptr;
    const PipeTrack* pipe = level ? level->GetComponentInChildren<PipeTrack>() : nullptr;
    return pipe ? pipe->radius * kPipeReach : mode.xConstraint;
}

}  // namespace

void RunnerDriver::Begin(double noise, std::mt19937_64& random) {
    plan_ = {};
    frames_ = 0;
    reactionFrames_ = 1 + static_cast<int>(noise * 14);
    missedFrames_ = 0;
    noise_ = noise;
    random_ = &random;
    aimError_ = static_cast<float>(std::uniform_real_distribution<double>(-1, 1)(random) * noise);
    sightSeconds_ = kSightSeconds - kLateSeconds * static_cast<float>(noise);
    lane_ = target_ = 0;
}

void RunnerDriver::Steer(InputState& input, BotGoal goal) {
    const RunnerMode* mode = RunnerMode::Current();
    const StackManager* stack = StackManager::Instance.get();
    if (!mode || !stack) return;
    const GameObject& rider = stack->gameObject();
    const auto* slide = rider.GetComponent<LeftRightCharacter>();
    const Vec3 p = rider.transform().position();
    if (frames_ % kReplanFrames == 0)
        plan_ = PlanLanes(LookAtLevel(World::Current()), stack->currentStackAmount, p.z, p.x,
                          HalfWidth(*mode), goal);
    if (frames_ == 0) lane_ = p.x;
    if (frames_ % reactionFrames_ == 0) {
        const float sightZ = noise_ > 0 ? p.z + sightSeconds_ * std::max(mode->forwardSpeed, 1.0f)
                                        : std::numeric_limits<float>::max();
        lane_ = LaneAt(plan_, p.z, lane_, sightZ);
        target_ = lane_ + aimError_;
    }
    ++frames_;
    if (missedFrames_ == 0 && MissesNow(noise_, random_)) missedFrames_ = MissedFrames(noise_);
    if (missedFrames_ > 0) {
        // A missed swipe: the finger or the key is not where it should be for a moment.
        --missedFrames_;
        LetGo(input);
        return;
    }

    if (mode->inputType == TouchMovement::InputType::Arrows) {
        HoldKey(input, p.x < target_ - kKeyTolerance   ? KeyCode::RightArrow
                       : p.x > target_ + kKeyTolerance ? KeyCode::LeftArrow
                                                       : KeyCode::None);
        return;
    }
    if (!slide || slide->force == 0) return;
    // The sideways speed that closes on the target, and the finger movement that gives it.
    const float dt = std::max(Time::deltaTime(), 1e-4f);
    const float want = std::clamp(4.0f * (target_ - p.x), -8.0f, 8.0f);
    float pixels = 0;
    if (mode->currentMovement == LeftRightCharacter::Movement::SlidePipe) {
        const float keep = 1 - std::clamp(dt * 3, 0.0f, 1.0f);
        const float push = slide->force * std::max(slide->dampingForce, 1e-3f);
        pixels = (want / std::max(keep, 0.05f) - slide->lateralSpeed()) / push;
    } else {
        pixels = want / slide->force;
    }
    Swipe(input, std::clamp(pixels, -kMaxSwipe, kMaxSwipe));
}

void RunnerDriver::HoldKey(InputState& input, KeyCode key) {
    if (key == held_) return;
    if (held_ != KeyCode::None) input.QueueKeyUp(held_);
    if (key != KeyCode::None) input.QueueKeyDown(key);
    held_ = key;
}

void RunnerDriver::Swipe(InputState& input, float pixels) {
    const float w = static_cast<float>(Screen::width());
    if (!fingerDown_) {
        // A finger on the lower part of the screen, clear of the buttons.
        finger_ = {w * 0.5f, static_cast<float>(Screen::height()) * 0.3f};
        input.QueuePointerDown(finger_);
        fingerDown_ = true;
        return;
    }
    const float x = finger_.x + pixels;
    if (x < w * 0.1f || x > w * 0.9f) {
        // At the edge of the screen: lift the finger and put it down again in the middle.
        input.QueuePointerUp(finger_);
        fingerDown_ = false;
        return;
    }
    finger_.x = x;
    input.QueuePointerMove(finger_);
}

void RunnerDriver::LetGo(InputState& input) {
    HoldKey(input, KeyCode::None);
    if (fingerDown_) input.QueuePointerUp(finger_);
    fingerDown_ = false;
}

}  // namespace game
