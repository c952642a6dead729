#pragma once
// What the bot plays for: to win, to win on the staircase's best step within reach, to lose
// on purpose, or nothing at all (it taps to play and then keeps its hands off).

#include <random>

namespace game {

enum class BotGoal { Win, BestStep, Lose, Idle };

// A careless player's slips on the runner and walking levels: each frame one may begin, and it
// lasts a few tenths of a second, longer the more careless the player.
inline bool MissesNow(double noise, std::mt19937_64* random) {
    return random && noise > 0 &&
           std::uniform_real_distribution<double>(0, 1)(*random) < noise * 0.012;
}
inline int MissedFrames(double noise) {
    return 12 + static_cast<int>(noise * 30);
}

}  // namespace game
