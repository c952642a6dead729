/*
 * Checks the win page and two coin animations against tables of levels and counted frames. The
 * page test wires one inactive page to its displays, then for each level activates it, reads what
 * it filled in and deactivates it again. The coin tests share CoinRig, which sets the global
 * screen size and places a meter under a canvas; there an icon is activated and stepped until it
 * hides itself. Its flight ends in a coin credited to the game manager, which is where Coins reads
 * it.
 */
#include "flow/Player.h"
#include "mechanics/PlayWorld.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "presentation/AnimateToCorner.h"
#include "presentation/LevelWinPage.h"
#include "presentation/MoveToCorner.h"
#include "presentation/UiPlacement.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

TEST(LevelWinPage, ShowsTheGroupOfFourOfTheLevelAboutToBePlayed) {
    struct Case {
        int level;
        int fillIndex;
        int fullSegments;  // segments 0 .. fullSegments - 1 are full, the rest empty
        int marker;        // -1: none lit
        int current, next;
    };
    // From level 1 on, the segment is (level - 1) % 4 and the current picture (level - 1) / 4 % 4,
    // with the next picture one further round the four. Level 16 gives segment 3 and pictures 3
    // and 0; level 17 starts over with segment 0 and pictures 0 and 1. Level 0 is the special row:
    // no marker, and the last picture followed by the first.
    const Case cases[] = {{0, 0, 0, -1, 3, 0}, {1, 0, 0, 0, 0, 1},  {2, 1, 1, 1, 0, 1},
                          {4, 3, 3, 3, 0, 1},  {5, 0, 0, 0, 1, 2},  {9, 0, 0, 0, 2, 3},
                          {13, 0, 0, 0, 3, 0}, {16, 3, 3, 3, 3, 0}, {17, 0, 0, 0, 0, 1}};
    testing_support::TestWorld tw;
    std::vector<AssetRef<Sprite>> pictures;
    // Each picture is a separate sprite object, so the displays can be checked by address although
    // the sprites have no content of their own.
    for (int i = 0; i < 4; ++i) pictures.emplace_back(std::make_shared<Sprite>());
    GameObject& pageObject = tw.world().CreateInactiveObject("LevelWin");
    auto& page = pageObject.AddComponent<game::LevelWinPage>();
    page.player = tw.Add<game::Player>("Progress");
    page.levelText = tw.Add<Text>("LevelText");
    page.levelImages = pictures;
    page.currentLevelImage = tw.Add<Image>("Current");
    page.nextLevelImage = tw.Add<Image>("Next");
    for (int i = 0; i < 4; ++i) {
        page.fillImages.push_back(tw.Add<Image>("Fill" + std::to_string(i)));
        page.particles.push_back(tw.Create("Marker" + std::to_string(i)));
    }
    // Gives the index of the sprite a display holds, or -1 when it holds none of the four. No row
    // expects -1, so a picture the page leaves unset fails.
    auto pictureIndex = [&](const Ref<Image>& display) {
        for (int i = 0; i < 4; ++i)
            if (display->sprite.get() == pictures[static_cast<size_t>(i)].get()) return i;
        return -1;
    };
    for (const Case& c : cases) {
        page.player->level = c.level;
        // Half full matches neither expected value, so a segment the page does not write fails
        // whether it should be 1 or 0.
        for (const auto& fill : page.fillImages) fill->fillAmount = 0.5f;
        // Activation is what makes the page read the level. The SetActive(false) at the end of the
        // loop is needed so that the next round activates it afresh.
        pageObject.SetActive(true);
        EXPECT_EQ(page.fillIndex(), c.fillIndex) << "level " << c.level;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(page.fillImages[static_cast<size_t>(k)]->fillAmount,
                      k < c.fullSegments ? 1 : 0)
                << "level " << c.level << " segment " << k;
            EXPECT_EQ(page.particles[static_cast<size_t>(k)]->activeSelf(), k == c.marker)
                << "level " << c.level << " marker " << k;
        }
        EXPECT_EQ(pictureIndex(page.currentLevelImage), c.current) << "level " << c.level;
        EXPECT_EQ(pictureIndex(page.nextLevelImage), c.next) << "level " << c.level;
        EXPECT_EQ(page.levelText->text, "Level " + std::to_string(c.level));
        pageObject.SetActive(false);
    }
}

// A canvas of the reference size with a meter in its top left corner.
struct CoinRig {
    CoinRig() {
        // The screen size is global, not part of the world: it is set before the canvas exists,
        // and the destructor puts the defaults back for the tests that run later in this process.
        Screen::SetSize(1080, 1920);
        GameObject& root = pw.tw.Create("Canvas");
        root.AddComponent<Canvas>();
        canvas = &root.transform();
        meterObject = &pw.tw.Create("Meter", canvas);
        auto& meter = meterObject->AddComponent<RectTransform>();
        meter.anchoredPosition = {-400, 800};
        meter.sizeDelta = {10, 10};
    }
    ~CoinRig() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    int Coins() const { return pw.gm->currentLevelCoins(); }

    testing_support::PlayWorld pw;
    Transform* canvas = nullptr;
    GameObject* meterObject = nullptr;
};

TEST(AnimateToCorner, BurstsWaitsThenFliesToTheMeterAndCreditsOneCoinOnTheXAlone) {
    CoinRig rig;
    // The picture starts hidden, so finding it active at the end shows that the credit switched it
    // on.
    rig.pw.gm->coinImages.push_back(rig.pw.tw.world().CreateInactiveObject("Picture"));
    GameObject& icon = rig.pw.tw.world().CreateInactiveObject("Diamond", rig.canvas);
    icon.AddComponent<RectTransform>().sizeDelta = {1, 1};
    icon.AddComponent<game::AnimateToCorner>().meter = *rig.meterObject;
    icon.SetActive(true);
    EXPECT_EQ(icon.transform().localScale(), Vec3::Zero());
    rig.pw.tw.Step(31);
    EXPECT_EQ(icon.transform().localScale(), (Vec3{30, 30, 30})) << "popped after half a second";
    int frames = 31;
    // The cap turns an icon that never lands into a failed assertion instead of an endless loop.
    while (icon.activeSelf() && frames < 400) {
        rig.pw.tw.Step();
        ++frames;
    }
    ASSERT_FALSE(icon.activeSelf()) << "it ends by itself";
    // The bound adds up the stages: 31 frames to the pop, 25 more, a half-second wait of 30, at
    // most 200 flight steps, and 2 to spare.
    EXPECT_LT(frames, 31 + 25 + 30 + 200 + 2);
    EXPECT_NEAR(game::UiWorldPosition(icon).x, game::UiWorldPosition(*rig.meterObject).x, 0.1f);
    EXPECT_EQ(rig.Coins(), 1);
    EXPECT_TRUE(rig.pw.gm->coinImages[0]->activeSelf()) << "the next coin picture shows";
}

TEST(AnimateToCorner, WithTimeFrozenItStillCreditsItsCoinAfterTwoHundredSteps) {
    CoinRig rig;
    GameObject& icon = rig.pw.tw.world().CreateInactiveObject("Diamond", rig.canvas);
    icon.AddComponent<RectTransform>();
    icon.AddComponent<game::AnimateToCorner>().meter = *rig.meterObject;
    // Time is frozen before activation, so the icon's first wait already runs without game time.
    rig.pw.tw.clock().timeScale = 0;
    icon.SetActive(true);
    int frames = 0;
    bool moved = false;
    while (icon.activeSelf() && frames < 400) {
        rig.pw.tw.Step();
        // Sampled after every step, so a movement that is undone later still counts.
        moved = moved || game::UiLocalPosition(icon) != Vec3::Zero();
        ++frames;
    }
    EXPECT_FALSE(moved) << "no movement without game time";
    // Both half-second waits pass in real time: 30 + 25 + 30 + 200 frames.
    EXPECT_NEAR(frames, 285, 2);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_EQ(rig.Coins(), 1);
}

TEST(MoveToCorner, BurstsAndPausesAfterTheLevelButFliesStraightInPlay) {
    for (const bool inPlay : {false, true}) {
        CoinRig rig;
        rig.pw.gm->SetGameOver(!inPlay);
        GameObject& icon = rig.pw.tw.world().CreateInactiveObject("Coin", rig.canvas);
        auto& rect = icon.AddComponent<RectTransform>();
        auto& coin = icon.AddComponent<game::MoveToCorner>();
        coin.rect = rect;
        coin.target = rig.meterObject->GetComponent<RectTransform>();
        coin.speed = 3000;
        icon.SetActive(true);
        const Vec3 target{-400, 800, 0};
        rig.pw.tw.Step();
        const Vec3 first = game::UiLocalPosition(icon);
        if (inPlay) {
            // 3000 units a second is 50 a frame. The dot product over the target's length is the
            // part of the step that points at the corner, so a step of 50 in another direction
            // would give less.
            EXPECT_NEAR(Vec3::Dot(first, target) / target.Magnitude(), 50, 1e-2)
                << "the first step heads for the corner";
        }
        int frames = 1;
        while (icon.activeSelf() && frames < 200) {
            rig.pw.tw.Step();
            ++frames;
        }
        ASSERT_FALSE(icon.activeSelf()) << "hidden once landed";
        // The way is √(400² + 800²), about 894.4 units: 17 steps of 50 make 850, and the 18th has
        // to be cut short to end on the target itself.
        EXPECT_EQ(game::UiLocalPosition(icon), target);
        EXPECT_EQ(rig.Coins(), 1);
        if (inPlay) {
            // 18 flight steps and one frame to spare, which leaves no room for a pause.
            EXPECT_LE(frames, 19);
        } else {
            EXPECT_GE(frames, 42) << "0.7 s of burst and pause first";
        }
    }
}

}  // namespace
