#pragma once
// The autoplay bot: an input source that plays the game like a player. On the menu it presses
// the tap-to-play area; in a level it flaps along the route it plans from what it sees (see
// FlightPlan.h), steers a runner from side to side (RunnerDriver.h) or walks a walking level's
// ground (WalkDriver.h); on the won page it goes on to the next level, on the failed page it tries
// again and skips a level it keeps failing. It is a pure function of the world and its own
// seed, so a run repeats exactly.
//
// Each level it plays leaves a record: how it ended, how long it took, the stack, the
// multiplier and coins, and a trace of the stack and the character's height along the track.

#include "bot/FlightPlan.h"
#include "bot/PlacedSystems.h"
#include "bot/RunnerDriver.h"
#include "bot/WalkDriver.h"
#include "platform/core/World.h"
#include "platform/math/Vec2.h"

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace game {

struct BotSettings {
    BotGoal goal = BotGoal::Win;
    // 0: plays as planned. Up to 1: misses or delays taps, reacts late, misjudges heights, the
    // way a less careful player would.
    double noise = 0;
    uint64_t seed = 1;
    // A level still running after this many seconds counts as stuck and is left as it is.
    double giveUpSeconds = 180;
};

struct FlightSample {
    float z = 0, y = 0;
    int stack = 0;
    float seconds = 0;           // since play started
    int coins = 0;               // the level's coins so far
    bool nearSomething = false;  // something placed and not met yet lies within reach
};

struct LevelRecord {
    int level = 0;              // the player's level number when it started
    std::string levelTemplate;  // the level's template path
    bool finished = false;      // won or lost (false: still running or stuck)
    bool won = false;
    double seconds = 0;  // from the start of play to the finish
    int startStack = 0;
    int finalStack = 0;
    int multiplier = 0;
    int coins = 0;              // the level's coins with the staircase bonus
    int plannedMultiplier = 0;  // the step the bot aimed for
    std::vector<FlightSample> samples;
    std::vector<SightFeature> features;  // what it saw at the start
    std::vector<PlacedSystem> systems;   // what the level placed, and whether the run met it
    std::string lossReason;              // for a loss: where, and what it ran into last
};

class AutoplayBot final : public platform::InputSource {
  public:
    explicit AutoplayBot(BotSettings settings);

    void Feed(platform::InputState& input, int64_t frame) override;

    const std::vector<LevelRecord>& records() const { return records_; }
    // Called as each level ends (or is given up).
    void SetOnLevelDone(std::function<void(const LevelRecord&)> done) { done_ = std::move(done); }
    // Keeps records (with their samples) only for the last few levels; a long run stays small.
    void SetRecordsKept(size_t count) { kept_ = count; }

  private:
    void Press(platform::InputState& input, platform::Vec2 where);
    bool PressElement(platform::InputState& input, const std::string& name);
    void Menus(platform::InputState& input);
    void Play(platform::InputState& input);
    void Fly(platform::InputState& input, platform::Vec3 p, platform::Vec3 v);
    void BeginLevel();
    void EndLevel(bool finished);
    bool Chance(double p);

    BotSettings settings_;
    std::mt19937_64 random_;
    std::function<void(const LevelRecord&)> done_;
    std::vector<LevelRecord> records_;
    size_t kept_ = SIZE_MAX;
    std::optional<LevelRecord> current_;
    FlightPlan plan_;
    RunnerDriver runner_;
    WalkDriver walker_;
    PlacedSystems placed_;
    double playStart_ = 0;
    int framesInLevel_ = 0;
    int menuWait_ = 0;
    int delayedFlap_ = -1;   // frames left before a late tap lands
    float heightError_ = 0;  // how far off this player judges heights
    bool released_ = true;
    platform::Vec2 pressedAt_;
    bool stuck_ = false;
};

}  // namespace game
