/*
 * Plays levels through the game manager and checks the pages, labels, events, coins and saved data
 * that result. The fixture fills the manager while it is inactive and subscribes a log to its
 * events, then activates it, so the first frame reaches the main menu with everything connected.
 * Tests go from menu to start, finish and next level, stepping frames between calls because a
 * finish within half a second of the last is ignored. Coins are followed in three places, the
 * player's count, the held-back count and the save, and the save must equal the other two
 * together.
 */
#include "flow/ConfigButton.h"
#include "flow/GameManager.h"
#include "flow/Player.h"
#include "flow/SaveSystem.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Haptics.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using game::GameManager;
using Page = GameManager::PageState;

namespace {

// Shared by the tests in this file, so SetUp clears it before the manager raises its first event.
std::vector<std::string> g_events;
struct EventLog {
    void Prepare() { g_events.push_back("prepare"); }
    void Next() { g_events.push_back("next"); }
    void End() { g_events.push_back("end"); }
    // What a win handler sees: the level already advanced and the bonus already on disk.
    void Win() {
        g_events.push_back("win");
        levelAtWin = GameManager::Instance->player->level;
        const auto saved = game::SaveSystem::LoadPlayer();
        // −1 stands for no save at all, so a missing file cannot pass for a save with no coins.
        savedCoinsAtWin = saved ? saved->coins : -1;
    }
    int levelAtWin = 0;
    int savedCoinsAtWin = 0;
    void Fail() { g_events.push_back("fail"); }
    void Coin() { g_events.push_back("coin"); }
};

// The game manager with every page and label it shows, built in code on a fresh data folder.
class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the manager starts, which then finds no saved game and begins at level 1.
        DataFolder::SetPersistent(data.path());
        g_events.clear();
        GameObject& root = tw.world().CreateInactiveObject("GameManager");
        gm = &root.AddComponent<GameManager>();
        player = &root.AddComponent<game::Player>();
        gm->player = player;
        auto page = [&](const char* name) { return Ref<GameObject>(tw.Create(name)); };
        auto label = [&](const char* name) {
            return Ref<Text>(tw.Create(name).AddComponent<Text>());
        };
        gm->MainMenuCanvas = page("MainMenu");
        gm->progressCanvas = page("Progress");
        gm->LevelwinCanvas = page("LevelWin");
        gm->GameOverCanvas = page("GameOver");
        gm->TapToPlay = page("TapToPlay");
        gm->skipLevelButton = page("SkipLevel");
        gm->levelText = label("levelText");
        gm->coinsText = label("coinsText");
        gm->highscore = label("highscore");
        gm->levelEndCoinsAmount = label("levelEndCoinsAmount");
        gm->multiplierText = label("multiplierText");
        // The caption and the number form one row, and it is shown only for a multiplier above 0.
        gm->multiplierLine = {page("MultiplierCaption"),
                              Ref<GameObject>(gm->multiplierText->gameObject())};
        gm->totalAmountText = label("totalAmountText");
        gm->NextLevelButton = tw.Create("NextLevelButton").AddComponent<Button>();
        gm->configBtn = tw.Create("Config").AddComponent<game::ConfigButton>();
        gm->vibrationButton = tw.Create("Vibration").AddComponent<Toggle>();
        for (int i = 0; i < 3; ++i) {
            GameObject& coin = tw.world().CreateInactiveObject("coin" + std::to_string(i));
            gm->coinImages.push_back(coin);
            gm->flyingCoins.push_back(
                tw.world().CreateInactiveObject("flying" + std::to_string(i)));
        }
        // Subscribed before the activation, or the first preparation would go unrecorded.
        GameManager::OnPrepareLevel.Add<&EventLog::Prepare>(&log);
        GameManager::OnNextLevel.Add<&EventLog::Next>(&log);
        GameManager::OnLevelEnd.Add<&EventLog::End>(&log);
        GameManager::OnLevelWin.Add<&EventLog::Win>(&log);
        GameManager::OnLevelFail.Add<&EventLog::Fail>(&log);
        GameManager::OnCollectCoin.Add<&EventLog::Coin>(&log);
        root.SetActive(true);
        tw.Step();  // first frame: the main menu
    }

    // Plays from the menu and finishes; steps past the finish guard first.
    void Finish(bool win) {
        // 40 frames are 0.67 s, longer than the 0.5 s in which a further finish is ignored.
        tw.Step(40);
        gm->StartGame();
        tw.Step(40);
        gm->LevelFinish(win);
    }
    std::string Shown(const Ref<Text>& t) const { return t->text; }
    bool Visible(const Ref<GameObject>& o) const { return o->activeSelf(); }

    testing_support::TempFolder data;
    testing_support::TestWorld tw;
    EventLog log;
    GameManager* gm = nullptr;
    game::Player* player = nullptr;
};

}  // namespace

// The manager counts the game as over while the menu is up, and the first start prepares the level
// once, unlike NextLevel, which does it twice.
TEST_F(GameManagerTest, FirstStartShowsTheTutorialMenuPreparedOnce) {
    EXPECT_EQ(GameManager::Instance, gm);
    EXPECT_TRUE(gm->gameOver());
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(Shown(gm->levelText), "Tutorial");
    EXPECT_TRUE(Visible(gm->MainMenuCanvas));
    EXPECT_TRUE(Visible(gm->TapToPlay));
    EXPECT_FALSE(Visible(gm->skipLevelButton));
    EXPECT_EQ(g_events, (std::vector<std::string>{"prepare"}));
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

TEST_F(GameManagerTest, WinRaisesEndThenWinAdvancesAndShowsTheWinPage) {
    Finish(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"prepare", "next", "end", "win"}));
    EXPECT_EQ(player->level, 2);
    EXPECT_EQ(log.levelAtWin, 2) << "a win handler sees the next level";
    EXPECT_TRUE(player->tutorialPlayed);
    EXPECT_TRUE(Visible(gm->LevelwinCanvas));
    EXPECT_TRUE(gm->gameOver());
    g_events.clear();
    // The level was already advanced at the win, so NextLevel does not advance it again: it raises
    // the preparation twice and the label shows the level reached.
    gm->NextLevel();
    EXPECT_EQ(g_events, (std::vector<std::string>{"prepare", "prepare"}));
    EXPECT_EQ(Shown(gm->levelText), "Level 2");
}

TEST_F(GameManagerTest, FinishGuardAcceptsOneCallPerHalfSecond) {
    tw.Step(40);
    gm->StartGame();
    tw.Step(40);
    gm->LevelFinish(true);
    gm->LevelFinish(false);  // gameOver set: ignored
    // These two clear gameOver, so that only the time since the last accepted finish is left to
    // turn the next call away.
    gm->NextLevel();
    gm->StartGame();
    tw.Step(24);  // 0.4 s after the win
    gm->LevelFinish(false);
    EXPECT_FALSE(gm->gameOver()) << "ignored: within 0.5 s of the last accepted finish";
    // 24 + 7 = 31 frames make 0.52 s since the win, just past the guard.
    tw.Step(7);
    gm->LevelFinish(false);
    EXPECT_TRUE(gm->gameOver());

    // On the menu, long after the last finish, only gameOver keeps a finish out.
    gm->PlayAgain();
    tw.Step(40);
    g_events.clear();
    gm->LevelFinish(true);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(Visible(gm->MainMenuCanvas));
}

TEST_F(GameManagerTest, SecondFailureShowsTheSkipButtonWhichStaysThroughASkip) {
    Finish(false);
    EXPECT_FALSE(Visible(gm->skipLevelButton));
    gm->PlayAgain();
    Finish(false);
    EXPECT_TRUE(Visible(gm->skipLevelButton));
    EXPECT_TRUE(Visible(gm->GameOverCanvas));
    EXPECT_TRUE(Visible(gm->progressCanvas));
    g_events.clear();
    // Skipping moves on a level but keeps the count of failures and with it the button; the win
    // below resets both.
    gm->SkipLevel();
    EXPECT_EQ(g_events, (std::vector<std::string>{"prepare", "prepare"}));
    EXPECT_EQ(player->level, 2);
    EXPECT_TRUE(Visible(gm->skipLevelButton));
    EXPECT_EQ(gm->levelFailCounter, 2);

    Finish(true);
    EXPECT_EQ(player->failCounter, 0) << "a win ends the streak";
    EXPECT_EQ(gm->levelFailCounter, 0);
    EXPECT_FALSE(Visible(gm->skipLevelButton));
}

TEST_F(GameManagerTest, BonusCoins) {
    // Up to 50 bonus coins fly in as pictures; these plain pictures never land, so the held
    // coins are credited when the page is left. The save counts them from the finish on.
    struct Case {
        int multiplier, levelCoins;
        // bonus is multiplier × levelCoins and total adds levelCoins. Of a positive bonus the
        // first 50 are held and the rest is credited: 3 × 17 = 51 gives 50 held and 1 credited.
        int bonus, total, credited, held;
    };
    // In the last row 2 × 2^30 wraps to the lowest 32-bit number; the negative bonus is shown but
    // takes no coins from the player and holds none back.
    const Case cases[] = {
        {0, 30, 0, 30, 0, 0},
        {2, 25, 50, 75, 0, 50},
        {3, 17, 51, 68, 1, 50},
        {4, 30, 120, 150, 70, 50},
        {65536, 65536, 0, 65536, 0, 0},  // the 32-bit product wraps to 0
        {2, 1 << 30, INT32_MIN, INT32_MIN + (1 << 30), 0, 0},
    };
    for (const Case& c : cases) {
        tw.Step(40);
        gm->StartGame();
        gm->OnCoinCollect(c.levelCoins, false);
        // Set after the level's coins were collected, so the sums below measure the bonus alone,
        // from a round 1000.
        player->coins = 1000;
        gm->SetMultiply(c.multiplier);
        gm->SetMultiply(c.multiplier - 1);  // only rises
        tw.Step(40);
        gm->LevelFinish(true);
        EXPECT_EQ(Shown(gm->levelEndCoinsAmount), std::to_string(c.bonus))
            << c.multiplier << " x " << c.levelCoins;
        EXPECT_EQ(Shown(gm->totalAmountText), std::to_string(c.total));
        EXPECT_EQ(player->coins, 1000 + c.credited);
        EXPECT_EQ(gm->heldBackCoins(), c.held);
        EXPECT_EQ(log.savedCoinsAtWin, 1000 + c.credited + c.held)
            << "saved before the win is raised";
        EXPECT_EQ(Shown(gm->multiplierText), "x" + std::to_string(c.multiplier));
        for (const Ref<GameObject>& part : gm->multiplierLine)
            EXPECT_EQ(part->activeSelf(), c.multiplier > 0) << "no \"x0\" row on the page";
        tw.Step(61);
        EXPECT_EQ(gm->flyingCoins[0]->activeSelf(), c.held > 0) << "the first flies after 1 s";
        // Leaving the page pays out what is still held and resets the multiplier; without the
        // reset a smaller multiplier in the next row would not take, since it only rises.
        gm->NextLevel();
        EXPECT_EQ(gm->lvlMultiplier, 0);
        EXPECT_EQ(player->coins, 1000 + c.credited + c.held);
        EXPECT_FALSE(gm->flyingCoins[0]->activeSelf()) << "pictures hidden when the page is left";
    }
}

// Only the win page's flying pictures bring held-back coins; any other picture that lands
// meanwhile is a coin of its own, saved at once, and a picture still in flight when the page
// is left is credited before the next level.
TEST_F(GameManagerTest, HeldBackCoinsComeOnlyWithTheWinPagesPictures) {
    tw.Step(40);
    gm->StartGame();
    gm->OnCoinCollect(2, false);
    player->coins = 1000;
    // The bonus is 1 × 2 = 2, few enough to be held back whole: the player stays at 1000 while the
    // save already holds 1002.
    gm->SetMultiply(1);
    tw.Step(40);
    gm->LevelFinish(true);  // a bonus of 2, both held back for pictures
    ASSERT_EQ(gm->heldBackCoins(), 2);
    const auto saved = [] { return game::SaveSystem::LoadPlayer()->coins; };
    EXPECT_EQ(saved(), 1002);

    GameObject& other = tw.Create("ExtraPicture");
    // The extra picture is worth 1 on top of the bonus: the player has 1001, and the save 1001 + 2
    // still held = 1003.
    gm->OnPictureLanded(other, 1, true);
    EXPECT_EQ(gm->heldBackCoins(), 2) << "not one of the held-back pictures";
    EXPECT_EQ(player->coins, 1001);
    EXPECT_EQ(saved(), 1003);

    // A bonus picture only moves a coin from held back to the player, 1002 + 1, so the save stays
    // at 1003.
    gm->OnPictureLanded(*gm->flyingCoins[0], 1, false);
    EXPECT_EQ(gm->heldBackCoins(), 1);
    EXPECT_EQ(player->coins, 1002);
    EXPECT_EQ(saved(), 1003) << "the in-flight coin is still counted once";

    gm->flyingCoins[1]->SetActive(true);  // the last picture, still in flight
    gm->NextLevel();
    EXPECT_EQ(gm->heldBackCoins(), 0);
    EXPECT_EQ(player->coins, 1003);
    EXPECT_EQ(saved(), 1003);
    EXPECT_FALSE(gm->flyingCoins[1]->activeSelf()) << "it does not land on the menu";
}

TEST_F(GameManagerTest, CoinCollection) {
    // A collect of 0 shows the picture but neither counts nor raises the coin event.
    gm->OnCoinCollect(0, true);
    EXPECT_TRUE(gm->coinImages[0]->activeSelf());
    EXPECT_EQ(gm->currentLevelCoins(), 0);
    EXPECT_EQ(g_events.back(), "prepare") << "no coin event for 0";

    // A running total that earlier tests may have raised, so the test looks at the difference.
    const int hapticsBefore = Haptics::playedCount();
    gm->StartGame();
    gm->OnCoinCollect(1, false);
    EXPECT_EQ(Haptics::playedCount(), hapticsBefore) << "no haptic during play";
    EXPECT_EQ(player->coins, 1);
    EXPECT_EQ(Shown(gm->coinsText), "1");
    EXPECT_EQ(g_events.back(), "coin");
    tw.Step(40);
    gm->LevelFinish(false);
    gm->OnCoinCollect(1, false);
    EXPECT_EQ(Haptics::playedCount(), hapticsBefore + 1) << "rigid impact after the level ended";
    const auto saved = game::SaveSystem::LoadPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coins, 2) << "with nothing held back, a coin after the finish is saved";

    gm->coinImages.clear();
    gm->OnCoinCollect(2, true);  // no pictures to show: the coins still count
    EXPECT_EQ(player->coins, 4);
}

TEST_F(GameManagerTest, SoundAndHapticsSwitches) {
    struct Case {
        float volume, after;
    };
    // From 0.5 up the switch goes to silence and below that to full volume, whatever the exact
    // value was.
    for (const Case c : {Case{1, 0}, Case{0.5f, 0}, Case{0.49f, 1}, Case{0, 1}}) {
        AudioListener::SetVolume(c.volume);
        gm->ChangeSound();
        EXPECT_EQ(AudioListener::volume(), c.after) << c.volume;
    }
    EXPECT_TRUE(gm->vibration());
    EXPECT_TRUE(gm->vibrationButton->isOn) << "the tick shows vibration on";
    gm->OnNoVibration();
    EXPECT_FALSE(Haptics::enabled());
    // The default given is the opposite of the expected value, so a missing entry fails the check.
    EXPECT_EQ(StoredSettings::Global().GetInt("vibration", 1), 0);
    // A second settings object on the same folder reads what is on disk, not what the global one
    // holds in memory.
    StoredSettings onDisk(StoredSettings::Global().folder());
    EXPECT_EQ(onDisk.GetInt("vibration", 1), 0) << "written at once: a killed run keeps it";
    gm->OnNoVibration();
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(StoredSettings::Global().GetInt("vibration", 0), 1);
    EXPECT_EQ(StoredSettings::Global().GetFloat("volume", -1), 1) << "the last switch is kept";
}

TEST_F(GameManagerTest, HighScoreIsTheBestLevelHaul) {
    tw.Step(40);
    gm->StartGame();
    gm->OnCoinCollect(40, false);
    gm->SetMultiply(3);
    tw.Step(40);
    gm->LevelFinish(true);
    // 40 collected plus a bonus of 3 × 40 = 120 make 160; the next level brings 0 and must not
    // lower it.
    EXPECT_EQ(player->highscore, 160);
    EXPECT_EQ(Shown(gm->highscore), "160");
    gm->NextLevel();
    Finish(true);  // a level without coins does not lower it
    EXPECT_EQ(player->highscore, 160);
}

TEST_F(GameManagerTest, ASecondGameManagerDestroysItself) {
    GameObject& copy = tw.Create("copy");
    // A Ref turns false once its object is destroyed, so it can be tested after the step where a
    // plain reference would dangle.
    Ref<GameObject> ref(copy);
    copy.AddComponent<GameManager>();
    tw.Step();
    EXPECT_EQ(GameManager::Instance, gm);
    EXPECT_FALSE(ref);
}

// A pointer left behind by the destroyed manager would make the next one destroy itself.
TEST_F(GameManagerTest, ADestroyedGameManagerLeavesTheInstanceAbsentForTheNextOne) {
    tw.world().Destroy(gm->gameObject());
    tw.Step();
    EXPECT_FALSE(GameManager::Instance);
    GameManager& next = tw.Create("next").AddComponent<GameManager>();
    tw.Step();
    EXPECT_EQ(GameManager::Instance, &next);
}
