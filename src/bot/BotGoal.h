#pragma once
// What the bot plays for: to win, to win on the staircase's best step within reach, or to
// lose on purpose.

namespace game {

enum class BotGoal { Win, BestStep, Lose };

}  // namespace game
