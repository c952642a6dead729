#pragma once
// How the bot steers a runner level: it plans the side to pass each group of gates and walls
// on (see LanePlan.h) and moves there the way the level is played, holding an arrow key or
// swiping a finger across the screen.

#include "bot/BotGoal.h"
#include "bot/LanePlan.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vec2.h"

#include <random>

namespace platform {
class InputState;
}

namespace game {

class RunnerDriver {
  public:
    // Before each level; a careless player (noise up to 1) aims off, sees what comes late
    // (its next lane only a moment before it, the shorter the more careless), reacts late and
    // now and then misses a swipe altogether for a moment.
    void Begin(double noise, std::mt19937_64& random);
    void Steer(platform::InputState& input, BotGoal goal);
    // Lifts the finger and the keys, as the level ends.
    void LetGo(platform::InputState& input);

    const LanePlan& plan() const { return plan_; }

  private:
    void HoldKey(platform::InputState& input, platform::KeyCode key);
    void Swipe(platform::InputState& input, float pixels);

    LanePlan plan_;
    int frames_ = 0;
    int reactionFrames_ = 1;
    int missedFrames_ = 0;  // frames left of a missed swipe
    double noise_ = 0;
    std::mt19937_64* random_ = nullptr;
    float aimError_ = 0;
    float sightSeconds_ = 0;  // how long before a group the player turns to it
    float lane_ = 0;          // the side it steers for, before the aim's error
    float target_ = 0;
    platform::KeyCode held_ = platform::KeyCode::None;
    bool fingerDown_ = false;
    platform::Vec2 finger_;
};

}  // namespace game
