/*
 * Steps small visual components through frames in a test world and compares their scale, position
 * or colour with values worked out by hand. Each test, or each case of a looped one, builds a
 * fresh world, sets the component's fields, then alternates Step calls with checks. The frame
 * counts rest on 60 frames to a second, so changing the step length would shift nearly all
 * expected values. Components that set themselves up on activation are built on an inactive object
 * and switched on once their fields are filled in.
 */
#include "mechanics/PlayWorld.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/BtnPulse.h"
#include "presentation/ExpandByTime.h"
#include "presentation/Fade.h"
#include "presentation/ShineImage.h"
#include "presentation/TriggerSlide.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The step is 0.02 a frame: 50 frames add 1, and 75 frames take off 1.5.
TEST(BtnPulse, GrowsAndShrinksAFixedStepPerFrame) {
    testing_support::TestWorld tw;
    GameObject& button = tw.Create("Button");
    // A scale other than one shows that the pulse ignores it: y reads 2 at the peak, where
    // multiplying would give 6.
    button.transform().SetLocalScale({3, 3, 3});
    auto& pulse = button.AddComponent<game::BtnPulse>();
    tw.Step(50);
    EXPECT_NEAR(pulse.currentRatio, 2, 1e-5) << "1 to 2 in 50 frames";
    EXPECT_NEAR(button.transform().localScale().y, 2, 1e-5)
        << "the base scale is one, not the object's";
    tw.Step(75);
    EXPECT_NEAR(pulse.currentRatio, 0.5f, 1e-5) << "2 to 0.5 in 75 frames";
    // One frame past the low point gives 0.52, so 0.51 tells growing from resting; the 74 frames
    // after it add the remaining 1.48.
    tw.Step(1);
    EXPECT_GT(pulse.currentRatio, 0.51f) << "growing again";
    tw.Step(74);
    EXPECT_NEAR(pulse.currentRatio, 2, 1e-5);
}

// At 0.25 a frame a swing between 2 and 0.5 takes 6 frames. The first peak comes after 4 frames
// from 1, or after 8 from 0 in combo mode, and two swings down and up add 24.
TEST(BtnPulse, RestsAtItsPeakAfterEveryThirdGrowthAndInComboModeHides) {
    for (const bool combo : {false, true}) {
        testing_support::TestWorld tw;
        // The ratio is checked straight after activation with no step between, so wait, combo and
        // the rest have to be set while the label is still inactive.
        GameObject& label = tw.world().CreateInactiveObject("Label");
        label.transform().SetLocalScale({2, 1, 1});
        auto& pulse = label.AddComponent<game::BtnPulse>();
        pulse.wait = true;
        pulse.combo = combo;
        pulse.otherScale = true;
        pulse.approachSpeed = 0.25f;  // growth 0 or 0.5 → 2 in a few frames, swings of 6 frames
        label.SetActive(true);
        EXPECT_EQ(pulse.currentRatio, combo ? 0 : 1);
        // Three growths: to the first peak, then two full swings down and up.
        const int toFirstPeak = combo ? 8 : 4;
        tw.Step(toFirstPeak + 6 + 6 + 6 + 6);
        EXPECT_FLOAT_EQ(pulse.currentRatio, 2);
        EXPECT_EQ(label.transform().localScale(), (Vec3{4, 2, 2}))
            << "the object's own scale times the ratio";
        // The rest lasts 120 frames. Stopping at 115 stays inside it, and the 10 frames that
        // follow carry the pulse past its end.
        tw.Step(115);  // resting for waitSeconds (2 s)
        EXPECT_FLOAT_EQ(pulse.currentRatio, 2);
        EXPECT_TRUE(label.activeSelf());
        tw.Step(10);
        EXPECT_EQ(label.activeSelf(), !combo);
        if (!combo) {
            EXPECT_LT(pulse.currentRatio, 2) << "shrinking again after the rest";
        }
    }
}

// The goal is y = 2 + 3 = 5, reached in 30 frames. A replay that added the offset again would end
// at 8.
TEST(TriggerSlide, PlaysItsSlideEachTimeItsTriggerIsSetAndNeverDriftsPastItsGoal) {
    testing_support::TestWorld tw;
    GameObject& flag = tw.Create("Flag");
    flag.transform().SetLocalPosition({1, 2, 3});
    auto& animator = flag.AddComponent<Animator>();
    auto& slide = flag.AddComponent<game::TriggerSlide>();
    slide.animator = &animator;
    slide.offset = {0, 3, 0};
    slide.duration = 0.5f;
    tw.Step(10);
    EXPECT_EQ(flag.transform().localPosition(), (Vec3{1, 2, 3})) << "at rest until triggered";
    animator.SetTrigger("activate");
    tw.Step(15);
    EXPECT_FALSE(animator.GetTrigger("activate")) << "the clip takes its trigger";
    // Linear motion would be at 3.5 after 15 of the 30 frames, so anything clearly above that
    // shows the easing.
    const float halfway = flag.transform().localPosition().y;
    EXPECT_GT(halfway, 3.5f) << "easing out: past the middle at half time";
    EXPECT_LT(halfway, 5);
    tw.Step(20);
    EXPECT_NEAR(flag.transform().localPosition().y, 5, 1e-4);
    animator.SetTrigger("activate");
    tw.Step(40);
    EXPECT_NEAR(flag.transform().localPosition().y, 5, 1e-4) << "replayed toward the same goal";
    EXPECT_EQ(slide.played(), 2);
    animator.SetTrigger("other");
    tw.Step(5);
    EXPECT_EQ(slide.played(), 2) << "another trigger is not its own";
}

// One frame moves the shine 10 units. From -300 it is at 300 after 60 frames, and the next frame
// jumps back and moves on at once, giving -290. A start at 300 is reset before each move, so it
// reads 310 every time.
TEST(ShineImage, SweepsAcrossAndJumpsBack) {
    struct Case {
        Vec2 start;
        bool up;
        float endAfterOneSecond;
    };
    // 600 units per second; a positive start is reset every frame and stays there.
    for (const Case c :
         {Case{{-300, 0}, false, 300}, Case{{0, -300}, true, 300}, Case{{300, 0}, false, 310}}) {
        testing_support::TestWorld tw;
        GameObject& shine = tw.world().CreateInactiveObject("Shine");
        auto& rect = shine.AddComponent<RectTransform>();
        auto& s = shine.AddComponent<game::ShineImage>();
        s.startPos = c.start;
        s.moveUp = c.up;
        s.moveSpeed = 600;
        shine.SetActive(true);
        EXPECT_EQ(rect.anchoredPosition, c.start);
        tw.Step(60);
        const float along = c.up ? rect.anchoredPosition.y : rect.anchoredPosition.x;
        EXPECT_NEAR(along, c.endAfterOneSecond, 0.01f);
        tw.Step(1);
        const float next = c.up ? rect.anchoredPosition.y : rect.anchoredPosition.x;
        EXPECT_NEAR(next, (c.up ? c.start.y : c.start.x) + 10, 0.01f)
            << "back to the start, one step on";
    }
}

// Builds a panel with a Fade and one label, with or without an Image. The label joins textToFade
// before activation, because with an image present activation already turns the label transparent.
// The pointers don't own anything: the objects live in tw, which must exist before the constructor
// body runs.
struct FadeRig {
    explicit FadeRig(bool withImage) {
        GameObject& panel = tw.world().CreateInactiveObject("Panel");
        if (withImage) image = &panel.AddComponent<Image>();
        fade = &panel.AddComponent<game::Fade>();
        label = &tw.Add<Text>("Label");
        fade->textToFade.push_back(*label);
        panel.SetActive(true);
    }
    testing_support::TestWorld tw;
    Image* image = nullptr;
    Text* label = nullptr;
    game::Fade* fade = nullptr;
};

TEST(Fade, IsTransparentWhenShownAndFadesInOverHalfASecond) {
    FadeRig r(true);
    EXPECT_EQ(r.image->color, (Rgba{1, 1, 1, 0}));
    EXPECT_EQ(r.label->color, (Rgba{1, 1, 1, 0}));
    r.fade->StartRoutine(r.fade->FadeCoro(true));
    // Half of the 30 frames gives an alpha near 0.5; the tolerance of 0.04 allows for one frame
    // more or less, which is about 0.033.
    r.tw.Step(15);
    EXPECT_NEAR(r.image->color.a, 0.5f, 0.04f);
    EXPECT_EQ(r.label->color, r.image->color);
    r.tw.Step(16);
    EXPECT_EQ(r.image->color, Rgba::White());
    EXPECT_TRUE(r.fade->gameObject().activeSelf());
}

TEST(Fade, FadingOutHidesTheObject) {
    FadeRig r(true);
    r.fade->StartRoutine(r.fade->FadeCoro(false));
    // No frame has passed yet: StartRoutine runs the coroutine up to its first wait, which already
    // makes the image opaque.
    EXPECT_EQ(r.image->color, Rgba::White());
    r.tw.Step(20);
    EXPECT_TRUE(r.fade->gameObject().activeSelf());
    EXPECT_LT(r.label->color.a, 0.5f);
    // Frame 32 is past the 30 of the fade, so the panel is hidden by now and its colour is left
    // transparent.
    r.tw.Step(12);
    EXPECT_FALSE(r.fade->gameObject().activeSelf());
    EXPECT_EQ(r.image->color, (Rgba{1, 1, 1, 0}));
}

TEST(Fade, WithoutAnImageOnlyTheLabelsFade) {
    FadeRig r(false);
    EXPECT_EQ(r.label->color, Rgba::White()) << "nothing happens on activation";
    // With no image to make opaque, this call must leave the fade usable; the fade-in below still
    // starts from alpha 0.
    r.fade->DisableCoro();
    r.fade->StartRoutine(r.fade->FadeCoro(true));
    EXPECT_EQ(r.label->color.a, 0);
    r.tw.Step(31);
    EXPECT_EQ(r.label->color, Rgba::White());
}

TEST(Fade, DisableCoroMakesTheImageOpaqueAtOnce) {
    FadeRig r(true);
    r.fade->DisableCoro();
    EXPECT_EQ(r.image->color, Rgba::White());
    EXPECT_EQ(r.label->color.a, 0) << "labels are left alone";
}

TEST(ExpandByTime, GrowsDuringPlayThenRemovesItself) {
    testing_support::PlayWorld pw;
    GameObject& ring = pw.tw.Create("Ring");
    auto* grow = &ring.AddComponent<game::ExpandByTime>();
    grow->growSpeed = 2;
    grow->scaleVector = {1, 1, 1};
    grow->maxScale = {3, 3, 3};
    pw.tw.Step(30);  // half a second of growth at 2 per second
    EXPECT_NEAR(ring.transform().localScale().x, 2, 0.05f);
    // Game over halts the growth at about 2, and clearing it lets the same component carry on from
    // there.
    pw.gm->SetGameOver(true);
    pw.tw.Step(30);
    EXPECT_NEAR(ring.transform().localScale().x, 2, 0.05f) << "paused while no level runs";
    pw.gm->SetGameOver(false);
    pw.tw.Step(30);
    // Looked up afresh instead of through grow, which no longer points at a live component once it
    // has removed itself.
    EXPECT_EQ(ring.GetComponent<game::ExpandByTime>(), nullptr);
    EXPECT_LT(ring.transform().localScale().x, 3.1f);
}

// The scale (2.9, 3, 3) is 0.1 from the maximum, inside √0.1 ≈ 0.316. The other two are far off in
// y and z, yet x having reached 3 is enough to end the growth.
TEST(ExpandByTime, RemovesItselfAtOnceWhenAlreadyAtItsMaximum) {
    struct Case {
        Vec3 scale;
    };
    // Within √0.1 of the maximum, or already past it along x.
    for (const Case c : {Case{{2.9f, 3, 3}}, Case{{3, 1, 1}}, Case{{5, 1, 1}}}) {
        testing_support::PlayWorld pw;
        GameObject& ring = pw.tw.Create("Ring");
        ring.transform().SetLocalScale(c.scale);
        auto& grow = ring.AddComponent<game::ExpandByTime>();
        grow.growSpeed = 2;
        grow.scaleVector = {1, 1, 1};
        grow.maxScale = {3, 3, 3};
        pw.tw.Step();
        EXPECT_EQ(ring.GetComponent<game::ExpandByTime>(), nullptr) << c.scale.x;
        // Exact equality: the component leaves without applying even one step of growth or pulling
        // 5 back to 3.
        EXPECT_EQ(ring.transform().localScale(), c.scale);
    }
}

}  // namespace
