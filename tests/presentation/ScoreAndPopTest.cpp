/*
 * Tests the score counter, the pooled rising labels and the scale pops by calling them directly,
 * stepping frames and reading back texts, positions and scales. Components are set up on inactive
 * objects and then activated, so their waking code sees finished settings. The counter and the
 * coin pop run in PlayWorld because they depend on the game manager, while the pool tests share
 * PoolRig and need only a bare world. Most expected numbers follow from a speed multiplied by the
 * length of a step.
 */
#include "game/GameTypes.h"
#include "mechanics/PlayWorld.h"
#include "platform/core/Time.h"
#include "platform/math/Quat.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Text.h"
#include "presentation/RisingScoresPool.h"
#include "presentation/RisingText.h"
#include "presentation/ScaleUpOnCoinCollect.h"
#include "presentation/ScaleUpOnEnable.h"
#include "presentation/ScoreCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(ScoreCounter, GrowingAwardsAddUpAndAPreparationClearsTheLevel) {
    testing_support::PlayWorld pw;
    GameObject& o = pw.tw.world().CreateInactiveObject("Score");
    auto& counter = o.AddComponent<game::ScoreCounter>();
    counter.scoreText = pw.tw.Add<Text>("ScoreText");
    GameObject& award = pw.tw.Create("Award");
    award.AddComponent<Text>();
    award.SetActive(false);
    // The second entry has no Text. It is there to show that a preparation hides the whole list,
    // not just the award last shown.
    counter.extraScore = {award, pw.tw.Create("Other")};
    o.SetActive(true);
    pw.tw.Step();
    counter.AddScore(5);
    std::vector<std::string> awards;
    for (int i = 0; i < 3; ++i) {
        counter.ExtraScore(10, false);
        // The three awards reuse one label, so its text is copied before the next call overwrites
        // it.
        awards.push_back(award.GetComponent<Text>()->text);
    }
    EXPECT_EQ(awards, (std::vector<std::string>{"+10", "+20", "+30"}));
    // 5 from AddScore plus 10, 20 and 30: the nth award in a level is worth n times its points.
    EXPECT_EQ(counter.score, 65);
    EXPECT_EQ(counter.scoreText->text, "65");
    EXPECT_TRUE(award.activeSelf());
    pw.gm->SetGameOver(true);
    counter.AddScore(100);
    counter.ExtraScore(100, true);
    EXPECT_EQ(counter.score, 65) << "ignored while no level runs";
    game::GameManager::OnPrepareLevel.Raise();
    EXPECT_EQ(counter.score, 0);
    EXPECT_EQ(counter.scoreText->text, "");
    EXPECT_FALSE(award.activeSelf());
    EXPECT_FALSE(counter.extraScore[1]->activeSelf());
    pw.gm->SetGameOver(false);
    counter.ExtraScore(10, false);
    // A multiplier carried over from the last level would have made this fourth award worth 40.
    EXPECT_EQ(counter.score, 10) << "the multiplier starts again";
}

// A pool of labels made before the first frame; defeats at scripted frames.
struct PoolRig {
    // The templates are complete before the pool is activated, because the labels that the tests
    // read take their durations, speeds and maximum size from them.
    PoolRig() {
        game::RegisterTypes();
        GameObject& o = tw.world().CreateInactiveObject("Pool");
        pool = &o.AddComponent<game::RisingScoresPool>();
        auto label = [&](const char* name) {
            GameObject& l = tw.world().CreateInactiveObject(name);
            auto& t = l.AddComponent<game::RisingText>();
            t.text = l.AddComponent<WorldText>();
            t.duration = 0.5f;
            t.riseDuration = 0.4f;
            t.rise_speed = 2;
            t.scaleSpeed = 4;
            t.MaxFontsize = 40;
            return Ref<game::RisingText>(t);
        };
        pool->risingScore = label("Points");
        pool->wordsScore = label("Word");
        pool->extraWords = label("Combo");
        pool->extraWords->words = true;
        o.SetActive(true);
        tw.Step();
    }
    // The combo words shown so far, in order.
    std::vector<std::string> Words() const {
        std::vector<std::string> out;
        // This is the pool's order, which matches the order of showing until the queue wraps
        // round. Words that have already faded out are hidden and therefore left out.
        for (const auto& l : pool->comboWords().labels)
            if (l->gameObject().activeSelf()) out.push_back(l->text->text);
        return out;
    }

    testing_support::TestWorld tw;
    game::RisingScoresPool* pool = nullptr;
};

TEST(RisingScoresPool, QuickDefeatsShowTheirComboWordFourUnitsUpAfterAPause) {
    struct Case {
        const char* what;
        std::vector<int> gaps;  // frames before each defeat
        std::vector<std::string> words;
        int countAfter;
    };
    // At 60 frames a second, gaps of 30, 70 and 5 frames are 0.5 s, about 1.17 s and about 0.08 s.
    // The short ones end before the 0.2 s pause does, so a burst gives one word for its final
    // count instead of one per defeat. Seven has no word, yet its count is still cleared.
    const std::vector<Case> cases = {
        {"two 0.5 s apart", {1, 30}, {"Combo x2"}, 0},
        {"second after more than 1 s", {1, 70}, {}, 2},  // kept until the idle timer clears it
        {"a third within 1 s counts all three", {1, 70, 30}, {"Combo x3"}, 0},
        {"six in a burst", {1, 5, 5, 5, 5, 5}, {"Godlike"}, 0},
        {"seven in a burst", {1, 5, 5, 5, 5, 5, 5}, {}, 0},
    };
    for (const Case& c : cases) {
        PoolRig rig;
        ASSERT_EQ(rig.pool->comboWords().labels.size(), 100u);
        float z = 0;
        for (const int gap : c.gaps) {
            rig.tw.Step(gap);
            // Each defeat gets its own z, so the label's position tells which one placed it.
            rig.pool->Killed({0, 0, ++z});
        }
        rig.tw.Step(13);  // more than 0.2 s of quiet
        EXPECT_EQ(rig.Words(), c.words) << c.what;
        if (!c.words.empty()) {
            // A case shows at most one word, so it is in the first label. The tolerance on y
            // leaves room for the rise that has already begun.
            const Vec3 shownAt = rig.pool->comboWords().labels[0]->transform().position();
            EXPECT_NEAR(shownAt.y, 4, 0.2f) << c.what;
            EXPECT_NEAR(shownAt.z, z, 0.05f) << c.what << ": at the last defeat";
        }
        EXPECT_EQ(rig.pool->comboCount(), c.countAfter) << c.what;
    }
}

TEST(RisingText, ShowsPointsRisesGrowsThenFadesAndHides) {
    PoolRig rig;
    rig.pool->Score(-3, {});
    EXPECT_EQ(rig.pool->comboCount(), 1) << "negative points count but show nothing";
    rig.pool->Score(25, {1, 2, 3});
    // The first label is still free at this point because the negative score did not use one up.
    const game::RisingText& label = *rig.pool->scores().labels[0];
    ASSERT_TRUE(label.gameObject().activeSelf());
    EXPECT_EQ(label.text->text, "+25");
    EXPECT_EQ(label.transform().position(), (Vec3{1, 2, 3}));
    rig.tw.Step(10);
    EXPECT_EQ(label.fontSize(), 40) << "grows 4 points a frame up to its maximum";
    EXPECT_NEAR(label.text->size, 40 * game::RisingText::kUnitsPerPoint, 1e-6);
    // The rise lasts 0.4 s, or 20 steps of 0.02 s. After 19 steps the label is still in it, and 10
    // more take it into the fade.
    rig.tw.Step(9);
    EXPECT_GT(label.transform().position().y, 2.5f);
    EXPECT_EQ(label.alpha(), 1) << "still rising after 19 steps of 0.02 s";
    rig.tw.Step(10);
    EXPECT_LT(label.alpha(), 1);
    const Vec3 fading = label.transform().position();
    rig.tw.Step();
    EXPECT_EQ(label.transform().position(), fading) << "it does not move while fading";
    rig.tw.Step(29);
    EXPECT_FALSE(label.gameObject().activeSelf()) << "faded out in half a second";
    // The first label is hidden and free again, but the next score must still take the second one.
    rig.pool->Score(7, {});
    EXPECT_EQ(rig.pool->scores().labels[1]->text->text, "+7") << "the queue rotates";

    // Shown again from the pool, a label starts its life over: rising, fully opaque.
    rig.pool->scores().labels[0]->gameObject().SetActive(true);
    // The label had faded out completely, so full opacity here requires its timer and alpha to
    // have been reset.
    rig.tw.Step(5);
    EXPECT_EQ(label.alpha(), 1) << "its timer started again";
    EXPECT_GT(label.transform().position().y, 2.1f) << "and it rises from its start";
}

TEST(RisingText, AWobblingLabelSwingsThirtyDegreesEachWayAndDriftsSideways) {
    PoolRig rig;
    // The settings go on the pooled label itself, the one the next score will use, since changing
    // the template now would come too late.
    game::RisingText& label = *rig.pool->scores().labels[0];
    label.noise = true;
    label.noiseFactor = 200;  // degrees of the swing's run per second
    label.noiseMovement = 0.5f;
    label.noiseMoveFactor = 2;
    rig.pool->Score(5, {0, 0, 0});
    // Runs up to length and back down. With a length of 60, t = 50 gives 50, t = 80 gives 40 and t
    // = 130 gives 10; taking off 30 turns these into swings of 20, 10 and -20 degrees.
    const auto pingPong = [](float t, float length) {
        const float r = std::fmod(t, 2 * length);
        return length - std::fabs(r - length);
    };
    float lowest = 90, highest = -90, furthestX = 0;
    // 19 frames stay within the label's rise of 20 steps.
    for (int frame = 0; frame < 19; ++frame) {
        rig.tw.Step();
        // The phase comes from the world clock, not from the moment the label was shown, so it can
        // be recomputed here after the step.
        const float swing = pingPong(Time::time() * 200, 60) - 30;
        EXPECT_LT(Quat::Angle(label.transform().localRotation(), Quat::Euler(0, 0, swing)), 1e-3f)
            << "frame " << frame;
        lowest = std::min(lowest, swing);
        highest = std::max(highest, swing);
        furthestX = std::max(furthestX, std::fabs(label.transform().position().x));
    }
    EXPECT_LT(lowest, -10);
    EXPECT_GT(highest, 10);
    EXPECT_GT(furthestX, 0.01f) << "it drifts sideways as it rises";
}

TEST(ScaleUpOnCoinCollect, CoinsDuringAPopMakeOnePopAndACutPopPopsAgain) {
    testing_support::PlayWorld pw;
    GameObject& icon = pw.tw.world().CreateInactiveObject("Icon");
    auto& pop = icon.AddComponent<game::ScaleUpOnCoinCollect>();
    pop.scaleSpeed = 6;  // 0.1 units a frame
    icon.SetActive(true);
    pw.gm->OnCoinCollect(1, false);
    // No frame has run yet, so the coin call itself sets the small starting scale.
    EXPECT_NEAR(icon.transform().localScale().x, 0.2f, 1e-5);
    pw.tw.Step(5);
    // Five frames have grown the icon well past 0.2, so a restarted pop would show as a drop back
    // to it.
    const Vec3 during = icon.transform().localScale();
    pw.gm->OnCoinCollect(1, false);
    EXPECT_EQ(icon.transform().localScale(), during) << "no second pop";
    float peak = 0;
    int frames = 0;
    // The frame limit turns a pop that does not end into a failed check instead of a hang.
    while (pop.popping() && frames < 100) {
        pw.tw.Step();
        peak = std::max(peak, icon.transform().localScale().x);
        ++frames;
    }
    // The tolerance allows the peak to overshoot by one step of 0.1.
    EXPECT_NEAR(peak, 1.5f, 0.11f);
    EXPECT_EQ(icon.transform().localScale(), Vec3::One());

    pw.gm->OnCoinCollect(1, false);
    pw.tw.Step(5);
    // Confirms that the pop is under way, at about 0.2 + 5 * 0.1 = 0.7, so that hiding the icon
    // really does cut it short.
    ASSERT_GT(icon.transform().localScale().x, 0.5f);
    // Hiding stops the pop before it can finish normally. If it still counted as running, the next
    // coin would be ignored.
    icon.SetActive(false);
    icon.SetActive(true);
    pw.gm->OnCoinCollect(1, false);
    EXPECT_TRUE(pop.popping()) << "the cut pop does not block the next";
    EXPECT_NEAR(icon.transform().localScale().x, 0.2f, 1e-5) << "which starts again from small";
}

TEST(ScaleUpOnEnable, PopsOnEveryShowAndInVanishModeHidesAtRest) {
    struct Case {
        bool stayThick, disable;
        float peak;
        bool hidden;
    };
    // The plain pop grows to 1.7 and returns to 1, the thick one stays at its peak, and the
    // vanishing one grows to 1.3 and shrinks to nothing before it hides.
    for (const Case c : {Case{false, false, 1.7f, false}, Case{true, false, 1.7f, false},
                         Case{false, true, 1.3f, true}}) {
        testing_support::TestWorld tw;
        GameObject& o = tw.world().CreateInactiveObject("Popper");
        // A resting scale other than 1 shows that the pop multiplies the object's own size; the
        // loop divides by 2 to get the factor back.
        o.transform().SetLocalScale({2, 2, 2});
        auto& pop = o.AddComponent<game::ScaleUpOnEnable>();
        pop.stayThick = c.stayThick;
        pop.disable = c.disable;
        pop.m_speed = -1;
        o.SetActive(true);
        EXPECT_EQ(pop.rate(), 8) << "a speed of 0 or less keeps 8 a second";
        float peak = 0, last = 1;
        int shrinking = 0;  // frames that took the scale down by one step of 8 a second
        for (int i = 0; i < 120; ++i) {
            tw.Step();
            const float now = o.transform().localScale().x / 2;
            peak = std::max(peak, now);
            // Only a drop of one full step, 8 * 0.02 = 0.16, is counted, so a jump straight back
            // to rest would not pass as shrinking.
            if (last - now > 0 && std::fabs(last - now - 8 * Time::fixedDeltaTime()) < 1e-3f)
                ++shrinking;
            last = now;
        }
        // The tolerance is just over one step, as growth may pass the peak by up to 0.16.
        EXPECT_NEAR(peak, c.peak, 0.17f);
        // From the peak down at its rate, not in one jump (and not at all when it stays thick).
        if (c.stayThick) {
            EXPECT_EQ(shrinking, 0);
        } else {
            // From 1.7 to 1 is 0.7 / 0.16, or 4 whole steps, and from 1.3 to 0 is 8. One is taken
            // off because the last step may be cut short at the resting value.
            EXPECT_GE(shrinking, static_cast<int>((peak - (c.disable ? 0 : 1)) / 0.16f) - 1);
        }
        EXPECT_EQ(o.activeSelf(), !c.hidden);
        // The hidden object must be back at 2 as well, or its next show would start from the
        // shrunken scale.
        EXPECT_NEAR(o.transform().localScale().x, c.stayThick ? peak * 2 : 2, 1e-4)
            << "back at its resting scale";
    }
}

}  // namespace
