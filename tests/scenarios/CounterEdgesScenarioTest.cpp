// Saves whose counters sit at the edges of their 32-bit range, played on by the bot: the
// player's coins and failure streak stop at the top of their range and never turn negative,
// the level number wraps like the game's other counters, and nothing else is disturbed.

#include "flow/SaveSystem.h"
#include "support/SavedGame.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::TempFolder;

namespace {

constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();

game::PlayerData Saved(const TempFolder& dir) {
    const std::string bytes = ReadText(dir.path() + std::string(game::SaveSystem::kFileName));
    const auto decoded = game::SaveSystem::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(decoded) << decoded.error().why;
    return decoded.value_or(game::PlayerData());
}

int32_t Wrapped(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

TEST(CounterEdgesScenario, CoinsAndTheStreakStopAtTheTopAndTheLevelWraps) {
    struct Case {
        const char* name;
        const char* goal;  // what the bot plays for: one finish of that kind or more
        game::PlayerData save;
    };
    const auto with = [](auto set) {
        game::PlayerData d;
        d.tutorialPlayed = true;
        set(d);
        return d;
    };
    const Case cases[] = {
        {"coins at the top, a win", "win", with([](auto& d) { d.coins = kTop; })},
        {"coins at the bottom, a win", "win", with([](auto& d) { d.coins = kBottom; })},
        {"streak at the top, a loss", "lose", with([](auto& d) { d.failCounter = kTop; })},
        {"streak at the bottom, a loss", "lose", with([](auto& d) { d.failCounter = kBottom; })},
        {"level at the top, a win", "win", with([](auto& d) { d.level = kTop; })},
        {"level at the bottom, a win", "win", with([](auto& d) { d.level = kBottom; })},
        {"high score at the top, a win", "win", with([](auto& d) { d.highscore = kTop; })},
        {"everything at the top, a loss", "lose",
         with([](auto& d) { d.level = d.coins = d.highscore = d.failCounter = kTop; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        testing_support::WriteSave(dir, c.save);
        const auto run =
            testing_support::RunScenario(dir, {"--headless", "--autoplay", "--goal", c.goal,
                                               "--frames", "5000", "--data-dir", dir.path()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        int wins = 0, losses = 0;
        for (const json& f : run.Of("levelFinish")) (f["win"] == true ? wins : losses) += 1;
        ASSERT_GT(wins + losses, 0) << "the bot finished no level";
        const game::PlayerData after = Saved(dir);

        EXPECT_GE(after.coins, 0);
        if (c.save.coins == kTop) {
            EXPECT_EQ(after.coins, kTop) << "stops at the top";
        }
        if (c.save.coins == kBottom && wins > 0) {
            EXPECT_GT(after.coins, 0) << "a win pays";
        }
        // A win moves one level on; losing on purpose, the bot also skips levels.
        const uint32_t moved =
            static_cast<uint32_t>(after.level) - static_cast<uint32_t>(c.save.level);
        if (losses == 0) {
            EXPECT_EQ(after.level, Wrapped(int64_t{c.save.level} + wins));
        } else {
            EXPECT_LE(moved, static_cast<uint32_t>(wins + losses));
        }
        if (losses > 0 && wins == 0) {
            // A negative streak (no game writes one) counts from 0.
            const int64_t streak = std::max(int64_t{c.save.failCounter}, int64_t{0}) + losses;
            EXPECT_EQ(after.failCounter, std::min<int64_t>(streak, kTop));
        } else {
            EXPECT_GE(after.failCounter, 0);
        }
        EXPECT_GE(after.highscore, c.save.highscore) << "the best score is never lowered";
    }
}

}  // namespace
