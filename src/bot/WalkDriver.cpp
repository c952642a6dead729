#include "bot/WalkDriver.h"

#include "control/ControlScheme.h"
#include "control/MovingPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace platform;

namespace {

constexpr int kReplanFrames = 30;
constexpr float kReached = 0.3f;

// How far inside moving ground a step has to land, and for how long it has to stay there.
constexpr float kFooting = 0.5f;
constexpr float kBoardSeconds[] = {0.4f, 0.8f, 1.2f};

// Whether there is ground to step onto at `at`: something solid below it, and when that moves
// (a platform), still below it a little while on at the platform's pace, so the walker neither
// steps into a gap the platform has left nor onto its trailing edge.
bool GroundHolds(Vec2 at, float feetY) {
    RaycastHit hit;
    if (!Physics::Raycast({at.x, feetY + 4, at.y}, Vec3::Down(), 8, hit) || !hit.collider)
        return false;
    const auto* mover = hit.collider->gameObject().GetComponent<MovingPlatform>();
    if (!mover) return true;
    const SightBox box = ColliderBounds(*hit.collider);
    const Vec3 velocity = mover->direction() * mover->currentSpeed();
    for (const float t : kBoardSeconds) {
        const Vec3 s = velocity * t;
        if (at.x < box.min.x + s.x + kFooting || at.x > box.max.x + s.x - kFooting ||
            at.y < box.min.z + s.z + kFooting || at.y > box.max.z + s.z - kFooting)
            return false;
    }
    return true;
}

float WalkerRadius(const GameObject& walker) {
    if (const auto* c = walker.GetComponent<CharacterController>()) return c->radius();
    if (const auto* c = walker.GetComponent<CapsuleCollider>()) return c->radius();
    return 0.5f;
}

}  // namespace

const GameObject* WalkDriver::Walker() {
    return ControlScheme::Any() ? World::Current().FindWithTag("Player") : nullptr;
}

void WalkDriver::Begin(double noise, std::mt19937_64& random) {
    route_ = {};
    next_ = 0;
    frames_ = 0;
    reactionFrames_ = 1 + static_cast<int>(noise * 14);
    missedFrames_ = 0;
    noise_ = noise;
    random_ = &random;
    lastDirection_ = {};
    wander_ = static_cast<float>(std::uniform_real_distribution<double>(-0.3, 0.3)(random) * noise);
    stick_ = {};
}

void WalkDriver::Steer(InputState& input, BotGoal goal) {
    const GameObject* walker = Walker();
    if (!walker) return;
    const Vec3 feet = walker->transform().position();
    if (frames_ % kReplanFrames == 0) {
        // Off the ground (falling, or on something unseen) it keeps to the route it has.
        WalkRoute route =
            PlanWalk(LookAtLevel(World::Current()), feet, WalkerRadius(*walker), goal);
        if (route.found) {
            route_ = std::move(route);
            next_ = 0;
        }
    }
    const bool react = frames_ % reactionFrames_ == 0;
    ++frames_;
    if (missedFrames_ == 0 && MissesNow(noise_, random_)) {
        missedFrames_ = MissedFrames(noise_);
        walksOn_ = std::uniform_int_distribution<int>(0, 1)(*random_) == 1;
    }
    if (missedFrames_ > 0) {
        --missedFrames_;
        if (walksOn_ && lastDirection_ != Vec2{})
            Push(input, lastDirection_, goal == BotGoal::Lose);
        else
            LetGo(input);
        return;
    }
    const Vec2 at{feet.x, feet.z};
    while (next_ < route_.points.size() && (route_.points[next_] - at).Magnitude() < kReached &&
           next_ + 1 < route_.points.size())
        ++next_;
    if (!react || next_ >= route_.points.size()) return;
    if (goal != BotGoal::Lose && !GroundHolds(route_.points[next_], feet.y)) {
        LetGo(input);  // waits at the edge for the platform
        return;
    }
    Vec2 to = route_.points[next_] - at;
    const float length = to.Magnitude();
    if (length < 1e-3f) return;
    to = to / length;
    const float c = std::cos(wander_), s = std::sin(wander_);
    lastDirection_ = {to.x * c - to.y * s, to.x * s + to.y * c};
    Push(input, lastDirection_, goal == BotGoal::Lose);
}

void WalkDriver::Push(InputState& input, Vec2 direction, bool keys) {
    if (!keys) {
        if (direction == stick_) return;
        stick_ = direction;
        input.QueueStick(direction);
        return;
    }
    // The eight directions of the arrow keys: an axis counts once it is a fair share of the way.
    constexpr float kShare = 0.38f;
    // 0.38 is about the sine of 22 degrees, so each direction gets a sector of roughly 45: (0.94,
    // 0.34) holds only Right, (0.8, 0.6) holds Right and Up.
    const KeyCode x = direction.x > kShare    ? KeyCode::RightArrow
                      : direction.x < -kShare ? KeyCode::LeftArrow
                                              : KeyCode::None;
    const KeyCode z = direction.y > kShare    ? KeyCode::UpArrow
                      : direction.y < -kShare ? KeyCode::DownArrow
                                              : KeyCode::None;
    // The old key goes up before the new one goes down, so Left and Right are not held together.
    if (x != keyX_) {
        Hold(input, keyX_, false);
        Hold(input, keyX_ = x, true);
    }
    if (z != keyZ_) {
        Hold(input, keyZ_, false);
        Hold(input, keyZ_ = z, true);
    }
}

void WalkDriver::Hold(InputState& input, KeyCode key, bool held) {
    if (key == KeyCode::None) return;
    if (held)
        input.QueueKeyDown(key);
    else
        input.QueueKeyUp(key);
}

void WalkDriver::LetGo(InputState& input) {
    if (stick_ != Vec2{}) input.QueueStick({});
    stick_ = {};
    Hold(input, keyX_, false);
    Hold(input, keyZ_, false);
    keyX_ = keyZ_ = KeyCode::None;
}

}  // namespace game
