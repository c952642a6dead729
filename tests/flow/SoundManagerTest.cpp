/*
 * Drives a SoundManager in a test world and judges it by play counts on its audio sources, the
 * haptic counter and its two running indices. Tests set the clock by hand and then call the
 * manager directly or raise the game's static events, so a sound's outcome depends on the time
 * since the last one that shared its throttle. SetUp must fill in the sources before the object is
 * activated. Each test gets a new fixture, and with it a new manager.
 */
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "mechanics/ObstacleHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Haptics.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using game::SoundManager;

namespace {

class SoundManagerTest : public ::testing::Test {
  protected:
    // The object starts inactive so that the manager has all its sources by the time
    // SetActive(true) runs.
    void SetUp() override {
        GameObject& root = tw.world().CreateInactiveObject("Sound");
        sm = &root.AddComponent<SoundManager>();
        sm->flapSound = Source("flap");
        sm->stackDownSound = Source("down");
        sm->hitObstaSound = Source("hit");
        sm->levelWin = Source("win");
        sm->failSound = Source("fail");
        sm->buttonClick = Source("click");
        // The set sizes matter to the expected counts below: five gain sounds make the sixth gain
        // wrap, two end sounds make the third call wrap.
        for (int i = 0; i < 5; ++i) sm->stackUpSounds.push_back(Source("up"));
        for (int i = 0; i < 2; ++i) sm->levelEndScreenSound.push_back(Source("end"));
        root.SetActive(true);
    }
    AudioSource* Source(const char* name) { return &tw.Add<AudioSource>(name); }
    // Only the clock value changes; no frame is run between the calls of a test.
    void At(double t) { tw.clock().time = t; }
    static int Plays(const Ref<AudioSource>& s) { return s->playCount(); }
    std::vector<int> UpPlays() const {
        std::vector<int> out;
        for (const auto& s : sm->stackUpSounds) out.push_back(s->playCount());
        return out;
    }

    testing_support::TestWorld tw;
    SoundManager* sm = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, ThrottlesNeedMoreThanTheirIntervalOfScaledTime) {
    struct Case {
        const char* what;
        double gap;
        int flaps;  // flap sounds of two calls
        int hits;   // obstacle sounds of two calls
    };
    // The flap limit is 0.1 s and the hit limit 0.5 s, so gaps of 0.15 and 0.3 let a second flap
    // through but not a second hit.
    const std::vector<Case> cases = {
        {"0.05 s apart", 0.05, 1, 1},
        {"0.15 s apart", 0.15, 2, 1},
        {"0.3 s apart", 0.3, 2, 1},
        {"0.6 s apart", 0.6, 2, 2},
    };
    // Cases start 10 s apart, so the last sound of one case, at most 0.6 s after its start, cannot
    // silence the first call of the next.
    double t = 10;
    for (const Case& c : cases) {
        // The manager and the haptic counter carry over from case to case, so each case measures
        // differences.
        const int flaps = Plays(sm->flapSound);
        const int hits = Plays(sm->hitObstaSound);
        const int haptics = Haptics::playedCount();
        At(t);
        sm->Flap();
        sm->HitObsta();
        At(t + c.gap);
        sm->Flap();
        sm->HitObsta();
        EXPECT_EQ(Plays(sm->flapSound) - flaps, c.flaps) << c.what;
        EXPECT_EQ(Plays(sm->hitObstaSound) - hits, c.hits) << c.what;
        EXPECT_EQ(Haptics::playedCount() - haptics, c.hits)
            << c.what << ": one rigid haptic per sounded hit";
        t += 10;
    }
}

// The limit is exclusive: an elapsed time equal to it stays silent. The float literals matter,
// because 0.1f widened to double is slightly more than the double 0.1.
TEST_F(SoundManagerTest, AnIntervalOfExactlyTheThrottleIsTooShort) {
    // The timers start at 0, so the clock values themselves are the intervals (exact floats).
    At(0.1f);
    sm->Flap();
    At(0.5f);
    sm->HitObsta();
    EXPECT_EQ(Plays(sm->flapSound), 0);
    EXPECT_EQ(Plays(sm->hitObstaSound), 0);
    // This is an absolute count, so the counter has to stand at zero when the test starts.
    EXPECT_EQ(Haptics::playedCount(), 0);
}

TEST_F(SoundManagerTest, EachFlapGetsItsOwnPitchWithinTenPercent) {
    std::vector<float> pitches;
    for (int i = 1; i <= 20; ++i) {
        // Whole seconds between flaps keep them clear of the throttle, so every pass reads the
        // pitch of a sounded flap.
        At(i);
        sm->Flap();
        pitches.push_back(sm->flapSound->pitch);
        EXPECT_GE(pitches.back(), 0.9f);
        EXPECT_LE(pitches.back(), 1.1f);
    }
    // Compares just the first and the twentieth pitch; neighbours could be equal without failing
    // here.
    EXPECT_NE(pitches.front(), pitches.back());
}

TEST_F(SoundManagerTest, StackSoundsClimbTheSetAndShareOneThrottle) {
    // Six sounded gains in a row: the sixth is the first sound again.
    for (int i = 1; i <= 6; ++i) {
        At(i);
        sm->StackUp();
    }
    EXPECT_EQ(UpPlays(), (std::vector<int>{2, 1, 1, 1, 1}));
    // The index does not wrap with the set: it reads 6 although there are five sounds.
    EXPECT_EQ(sm->currentStackUpIndex(), 6);

    // A loss within 0.1 s of a gain is silent and leaves the index raised.
    At(7);
    sm->StackUp();
    At(7.05);
    sm->StackDown();
    EXPECT_EQ(Plays(sm->stackDownSound), 0);
    EXPECT_EQ(sm->currentStackUpIndex(), 7);

    At(8);
    sm->StackDown();
    EXPECT_EQ(Plays(sm->stackDownSound), 1);
    EXPECT_EQ(sm->currentStackUpIndex(), 6);

    // A sounded loss restarts the shared timer: a gain 0.05 s later is silent.
    At(8.05);
    sm->StackUp();
    // The second sound's second play comes from the gain at 7 s; the one at 8.05 s adds nothing.
    EXPECT_EQ(UpPlays(), (std::vector<int>{2, 2, 1, 1, 1}));
    EXPECT_EQ(sm->currentStackUpIndex(), 6);
}

TEST_F(SoundManagerTest, ALossAtIndexZeroStillSoundsAndStaysAtZero) {
    At(1);
    sm->StackDown();
    EXPECT_EQ(Plays(sm->stackDownSound), 1);
    EXPECT_EQ(sm->currentStackUpIndex(), 0);
}

TEST_F(SoundManagerTest, LevelEndRestartsTheStackSoundsBeforeTheJingle) {
    for (int i = 1; i <= 3; ++i) {
        At(i);
        sm->StackUp();
    }
    tw.clock().time = 5;
    game::GameManager::OnLevelEnd.Raise();
    game::GameManager::OnLevelWin.Raise();
    // The end event resets the index from 3 to 0; the win event that follows plays its own source.
    EXPECT_EQ(sm->currentStackUpIndex(), 0);
    EXPECT_EQ(Plays(sm->levelWin), 1);
    game::GameManager::OnLevelFail.Raise();
    EXPECT_EQ(Plays(sm->failSound), 1);
    At(6);
    sm->StackUp();
    // After the reset the gain at 6 s plays the first sound again. Without it the fourth would
    // play, giving 1, 1, 1, 1, 0.
    EXPECT_EQ(UpPlays(), (std::vector<int>{2, 1, 1, 0, 0}));
}

TEST_F(SoundManagerTest, ObstacleEventPlaysTheHitUntilDeactivated) {
    At(1);
    game::ObstacleHandler::OnHitObstacle.Raise();
    EXPECT_EQ(Plays(sm->hitObstaSound), 1);
    sm->gameObject().SetActive(false);
    // Two seconds is well past the hit throttle, so the silence can come only from the
    // deactivation.
    At(3);
    game::ObstacleHandler::OnHitObstacle.Raise();
    EXPECT_EQ(Plays(sm->hitObstaSound), 1);
}

TEST_F(SoundManagerTest, LevelEndScreenSoundsRotateForTheWholeRun) {
    // The clock stands still across the three calls and all of them sound, so this sound has no
    // throttle.
    for (int i = 0; i < 3; ++i) sm->LevelEndScreen();
    EXPECT_EQ(Plays(sm->levelEndScreenSound[0]), 2);
    EXPECT_EQ(Plays(sm->levelEndScreenSound[1]), 1);
    EXPECT_EQ(sm->currentLvlEndIndex(), 3);
}

TEST_F(SoundManagerTest, EmptySoundSetsPlayNothingButKeepTheRestOfTheCall) {
    sm->stackUpSounds.clear();
    sm->levelEndScreenSound.clear();
    const int haptics = Haptics::playedCount();
    At(1);
    sm->StackUp();
    sm->LevelEndScreen();
    // One haptic comes from each of the two calls, and both indices advance too, even though there
    // is no source to play.
    EXPECT_EQ(Haptics::playedCount() - haptics, 2);
    EXPECT_EQ(sm->currentStackUpIndex(), 1);
    EXPECT_EQ(sm->currentLvlEndIndex(), 1);
}
