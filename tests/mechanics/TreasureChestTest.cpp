/*
 * Checks that a character tagged Player who enters the chest is credited its coins, wins the level
 * and sets the animator's open flag, and that this happens only while a level runs. The fixture
 * starts play in a PlayWorld, and the tests call onOverlapBegin directly, so no physics contact is
 * needed. The coins must be added before the win, because the score is made up from the level's
 * coins at that moment.
 */
#include "flow/GameManager.h"
#include "mechanics/PlayWorld.h"
#include "mechanics/TreasureChest.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TreasureChestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& c = pw.tw.Create("Chest");
        anim = &c.AddComponent<Animator>();
        chest = &c.AddComponent<game::TreasureChest>();
        chest->anim = anim;
        chest->amountOfCoins = 25;
        GameObject& p = pw.tw.Create("Character");
        p.SetTag("Player");
        character = &p.AddComponent<BoxCollider>();
        // The image starts inactive, so finding it active later proves that the chest showed it.
        coin = &pw.tw.world().CreateInactiveObject("CoinImage");
        pw.gm->coinImages.push_back(*coin);
        pw.tw.Step();
        pw.Play();
    }
    testing_support::PlayWorld pw;
    Animator* anim = nullptr;
    game::TreasureChest* chest = nullptr;
    BoxCollider* character = nullptr;
    GameObject* coin = nullptr;
};

TEST_F(TreasureChestTest, CreditsItsCoinsBeforeTheWinThenOpens) {
    chest->onOverlapBegin(*character);
    EXPECT_EQ(pw.gm->currentLevelCoins(), 25);
    EXPECT_EQ(pw.wins, 1);
    EXPECT_EQ(pw.gm->score(), 25) << "the coins were part of the level's haul when it was won";
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_TRUE(anim->GetBool("open"));
    chest->onOverlapBegin(*character);
    EXPECT_EQ(pw.gm->currentLevelCoins(), 25) << "entering again after the win does nothing";
}

TEST_F(TreasureChestTest, WithNoCoinsItShowsACoinAndStillWins) {
    chest->amountOfCoins = 0;
    chest->onOverlapBegin(*character);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(pw.gm->currentLevelCoins(), 0);
    EXPECT_EQ(pw.wins, 1);
    EXPECT_TRUE(anim->GetBool("open"));
}

TEST_F(TreasureChestTest, IgnoresUntaggedEntriesAndEntriesWhileNoLevelRuns) {
    character->gameObject().SetTag("Untagged");
    // The entry has a layer of its own but not the tag, which shows that the tag decides.
    character->gameObject().SetLayer(8);
    chest->onOverlapBegin(*character);
    character->gameObject().SetTag("Player");
    // Now the tag is right but the level is over, so this entry is refused for the other reason.
    // The checks below cover both entries.
    pw.gm->SetGameOver(true);
    chest->onOverlapBegin(*character);
    EXPECT_EQ(pw.wins, 0);
    EXPECT_EQ(pw.gm->currentLevelCoins(), 0);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(anim->GetBool("open"));
}

}  // namespace
