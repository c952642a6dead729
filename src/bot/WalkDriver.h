#pragma once
// How the bot walks a walking level: it plans a route over the level's ground (see
// WalkRoute.h) and pushes the stick toward each point of it in turn. Losing on purpose it
// walks on the keys instead: the stick's walker keeps to the ground's height when it steps
// off an edge, the keyboard's falls.

#include "bot/BotGoal.h"
#include "bot/WalkRoute.h"
#include "platform/input/KeyCode.h"

#include <random>

namespace platform {
class GameObject;
class InputState;
}  // namespace platform

namespace game {

class WalkDriver {
  public:
    // Before each level; a careless player (noise up to 1) wanders off the line, reacts late and
    // now and then slips: stands still for a moment, or walks on the way it was going past
    // where it should have turned.
    void Begin(double noise, std::mt19937_64& random);
    void Steer(platform::InputState& input, BotGoal goal);
    // Lets the stick go, as the level ends.
    void LetGo(platform::InputState& input);

    // The character the player walks, if a walking level is in play.
    static const platform::GameObject* Walker();
    const WalkRoute& route() const { return route_; }

  private:
    void Push(platform::InputState& input, platform::Vec2 direction, bool keys);
    void Hold(platform::InputState& input, platform::KeyCode key, bool held);

    WalkRoute route_;
    size_t next_ = 0;
    int frames_ = 0;
    int reactionFrames_ = 1;
    int missedFrames_ = 0;  // frames left of a missed step
    bool walksOn_ = false;  // the slip carries on the last direction instead of stopping
    platform::Vec2 lastDirection_;
    double noise_ = 0;
    std::mt19937_64* random_ = nullptr;
    float wander_ = 0;  // radians off the line
    platform::Vec2 stick_;
    platform::KeyCode keyX_ = platform::KeyCode::None, keyZ_ = platform::KeyCode::None;
};

}  // namespace game
