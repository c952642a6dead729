/*
 * Checks how the carried count maps onto the visible items of a ten-slot trail, and when running
 * out loses the level. Build() wires sound, trail and player into a PlayWorld and has to come
 * first in a test, because stack and sounds are null until then. The tests then call StackUp and
 * StackDown and compare the count, the label and the active slots. Growing shows the slot numbered
 * by the new count, shrinking hides the slot numbered by the old count, and reaching zero leaves
 * no slot shown.
 */
#include "flow/SoundManager.h"
#include "mechanics/PlayWorld.h"
#include "mechanics/RandomSpherePoint.h"
#include "mechanics/SnakeWithRandomSphere.h"
#include "mechanics/StackManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/WorldText.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using game::StackManager;

namespace {

// A stack over a trail of ten items, started at startStack.
class StackManagerTest : public ::testing::Test {
  protected:
    void Build(int start) {
        // Sound, trail and player are each created inactive and switched on only once their fields
        // are set, so no component wakes up with its references still null.
        GameObject& sound = play.tw.world().CreateInactiveObject("Sound");
        sounds = &sound.AddComponent<game::SoundManager>();
        sounds->stackDownSound = &play.tw.Add<AudioSource>("Down");
        sounds->stackUpSounds = {&play.tw.Add<AudioSource>("Up")};
        sound.SetActive(true);

        GameObject& trail = play.tw.world().CreateInactiveObject("Trail");
        auto& snake = trail.AddComponent<game::SnakeWithRandomSphere>();
        for (int i = 0; i < 10; ++i)
            snake._beans.emplace_back(&play.tw.Add<game::RandomSpherePoint>(
                "Item" + std::to_string(i), &trail.transform()));
        trail.SetActive(true);

        GameObject& player = play.tw.world().CreateInactiveObject("Player");
        stack = &player.AddComponent<StackManager>();
        stack->snake = &snake;
        stack->stackText = &play.tw.Add<WorldText>("Label");
        stack->startStack = start;
        player.SetActive(true);
        play.tw.Step();
        play.Play();
        game::GameManager::OnNextLevel.Raise();
        // Installed after the set-up, so errors holds only what is logged by the test's own calls.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    // The sink captures this, and errors is destroyed before the world in play. Left in place, it
    // would write a late error line into a dead vector.
    void TearDown() override { Log::SetSink(nullptr); }

    std::vector<int> Shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < stack->stackList.size(); ++i)
            if (stack->stackList[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    std::string Label() const { return stack->stackText->text; }
    // Past the sound throttle, so every change is heard.
    void Later() { play.tw.clock().time += 0.2; }

    testing_support::PlayWorld play;
    game::SoundManager* sounds = nullptr;
    StackManager* stack = nullptr;
    std::vector<std::string> errors;
};

using Slots = std::vector<int>;

}  // namespace

// Starting at 1 shows slot 0. The next item makes the count 2 and shows slot 2, so slot 1 is
// passed over and the highest shown index equals the count.
TEST_F(StackManagerTest, FromTheDefaultStartSlotOneStaysHidden) {
    Build(1);
    EXPECT_EQ(StackManager::Instance, stack);
    ASSERT_EQ(stack->stackList.size(), 10u);
    EXPECT_EQ(Shown(), (Slots{0}));
    EXPECT_EQ(Label(), "1");
    stack->StackUp(1);
    EXPECT_EQ(Shown(), (Slots{0, 2}));
    stack->StackUp(1);
    EXPECT_EQ(Shown(), (Slots{0, 2, 3}));
    EXPECT_EQ(Label(), "3");
    stack->StackDown(1);
    EXPECT_EQ(Shown(), (Slots{0, 2}));
    EXPECT_EQ(stack->currentStackAmount, 2);
    EXPECT_EQ(play.fails, 0);
}

TEST_F(StackManagerTest, ALargerStartShowsOneMoreThanTheCountOnTheWayDown) {
    Build(3);
    EXPECT_EQ(Shown(), (Slots{0, 1, 2}));
    stack->StackDown(1);  // hides slot 3, which was not shown
    EXPECT_EQ(Shown(), (Slots{0, 1, 2}));
    EXPECT_EQ(Label(), "2");
}

// A starting count and the number of single StackDown calls that should lose the level from there.
// A start of 0 still needs one call: an empty stack loses only when something is taken from it.
struct LossCase {
    int start;
    int downs;
};

class StackLossTest : public StackManagerTest, public ::testing::WithParamInterface<LossCase> {};

INSTANTIATE_TEST_SUITE_P(Starts, StackLossTest,
                         ::testing::Values(LossCase{1, 1}, LossCase{0, 1}, LossCase{2, 2}),
                         [](const auto& info) {
                             // Test names within a suite must be unique, so each case needs a
                             // different start.
                             return "start" + std::to_string(info.param.start);
                         });

TEST_P(StackLossTest, TheLastItemLosesTheLevelOnce) {
    const LossCase c = GetParam();
    Build(c.start);
    if (c.start == 0) {
        EXPECT_EQ(Shown(), (Slots{}));
        EXPECT_EQ(Label(), "0");
    }
    for (int i = 0; i < c.downs; ++i) stack->StackDown(1);
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(stack->currentStackAmount, 0);
    EXPECT_EQ(play.fails, 1);
    EXPECT_EQ(Shown(), (Slots{}));
    EXPECT_TRUE(play.gm->gameOver());

    // After the loss the count keeps moving, but the level is not finished again.
    play.tw.clock().time += 1;
    // At zero a further StackDown leaves the count at 0, which is why the StackUp after it reads 1
    // and not 0. It shows slot 1 alone, as slot 0 was hidden by the loss and growing does not
    // bring it back.
    stack->StackDown(1);
    stack->StackUp(1);
    EXPECT_EQ(Shown(), (Slots{1}));
    EXPECT_EQ(Label(), "1");
    stack->StackDown(1);
    stack->StackDown(1);
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(Shown(), (Slots{}));
    EXPECT_EQ(play.fails, 1);

    game::GameManager::OnPrepareLevel.Raise();
    EXPECT_EQ(stack->currentStackAmount, c.start);
    EXPECT_EQ(Label(), std::to_string(c.start));
}

TEST_F(StackManagerTest, GrowingPastTheTrailCountsOnAndShrinksBackIntoIt) {
    Build(1);
    for (int i = 0; i < 8; ++i) stack->StackUp(1);
    EXPECT_EQ(stack->currentStackAmount, 9);
    EXPECT_TRUE(errors.empty());
    const Slots full = Shown();
    // These two calls take the count from 9 to 10 and 11, past the last slot, 9. Only the first
    // may log the error.
    stack->StackUp(1);
    stack->StackUp(1);
    EXPECT_EQ(Label(), "11");
    EXPECT_EQ(Shown(), full);
    EXPECT_EQ(errors, (std::vector<std::string>{"Maximum Stack Reached"})) << "once a level";
    // Coming down from above the trail: the slots that do not exist are skipped.
    stack->StackDown(1);
    EXPECT_EQ(Label(), "10");
    EXPECT_EQ(Shown(), full);
    // The count goes from 10 to 9, where slot 10 does not exist, and then from 9 to 8, which hides
    // slot 9.
    stack->StackDown(1);
    stack->StackDown(1);
    EXPECT_EQ(Label(), "8");
    EXPECT_EQ(Shown(), (Slots{0, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(play.fails, 0);
    game::GameManager::OnPrepareLevel.Raise();
    for (int i = 0; i < 10; ++i) stack->StackUp(1);
    EXPECT_EQ(errors.size(), 2u) << "the next level reports it again";
}

// With a single up sound in the list there is no choice of source, so its play count can be
// checked directly.
TEST_F(StackManagerTest, EachChangeAsksForTheStackSound) {
    Build(1);
    Later();
    stack->StackUp(1);
    Later();
    stack->StackDown(1);
    EXPECT_EQ(sounds->stackUpSounds[0]->playCount(), 1);
    EXPECT_EQ(sounds->stackDownSound->playCount(), 1);
}
