/*
 * Tests the progress bar and the camera rig by moving objects, stepping frames and raising the
 * game manager's events by hand. The bar shows 1 minus the remaining squared distance divided by
 * the squared distance at the start, and OnNextLevel takes that starting measure, so a level end
 * must carry its tag before the event is raised. The camera eases toward its target plus an offset
 * taken from the layout, and OnPrepareLevel puts it back.
 */
#include "control/ControlScheme.h"
#include "mechanics/PlayWorld.h"
#include "platform/ui/Image.h"
#include "presentation/CameraFollow.h"
#include "presentation/UpdateProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// A character at z = 0 and a level end 10 units ahead, measured when play starts.
struct BarRig {
    // The character is created inactive so that the fill bar is assigned before the component
    // wakes. The step lets it start before OnNextLevel, which then measures 10 * 10 = 100.
    BarRig() {
        end = &pw.tw.Create("End");
        end->SetTag("LevelEnding");
        end->transform().SetPosition({0, 0, 10});
        bar = &pw.tw.Add<Image>("Bar");
        GameObject& c = pw.tw.world().CreateInactiveObject("Character");
        progress = &c.AddComponent<game::UpdateProgressBar>();
        progress->progressFillbar = *bar;
        c.SetActive(true);
        character = &c;
        pw.tw.Step();
        game::GameManager::OnNextLevel.Raise();
    }
    // The bar is updated by the frame, not by the move, so each call also advances the world by
    // one step.
    float FillAt(float z) {
        character->transform().SetPosition({0, 0, z});
        pw.tw.Step();
        return bar->fillAmount;
    }

    testing_support::PlayWorld pw;
    GameObject* end = nullptr;
    GameObject* character = nullptr;
    Image* bar = nullptr;
    game::UpdateProgressBar* progress = nullptr;
};

TEST(UpdateProgressBar, FillsByTheRatioOfSquaredDistancesAndIsFullNearTheEnd) {
    struct Case {
        float z, fill;
    };
    // At half the distance three quarters; within about 0.32 of the end exactly full;
    // behind the start the value is negative, which the image shows as empty.
    const Case cases[] = {{0, 0},    {5, 0.75f}, {9, 0.99f}, {9.6f, 0.9984f},
                          {9.7f, 1}, {10.3f, 1}, {-5, 0}};
    // One rig serves all the cases, so the bar must also be able to fall. At 5 the remainder is
    // 25, giving 1 - 25/100 = 0.75. At 9.6 it is 0.16, giving 0.9984, while at 9.7 the formula
    // alone would give 0.9991, which the tolerance tells apart from the full bar.
    BarRig rig;
    EXPECT_FLOAT_EQ(rig.progress->startSqrDistance(), 100);
    for (const Case c : cases) EXPECT_NEAR(rig.FillAt(c.z), c.fill, 1e-4) << c.z;
}

TEST(UpdateProgressBar, FreezesWhileNoLevelRunsAndLooksForALostEndEveryHalfSecond) {
    BarRig rig;
    EXPECT_NEAR(rig.FillAt(5), 0.75f, 1e-4);
    rig.pw.gm->SetGameOver(true);
    EXPECT_NEAR(rig.FillAt(8), 0.75f, 1e-4) << "frozen";
    rig.pw.gm->SetGameOver(false);
    // Without its tag the old end cannot be found by a search, whenever its destruction takes
    // effect.
    rig.end->SetTag("Untagged");
    World::Current().Destroy(*rig.end);
    rig.pw.tw.Step();
    GameObject& next = rig.pw.tw.Create("NextEnd");
    next.SetTag("LevelEnding");
    next.transform().SetPosition({0, 0, 20});
    rig.pw.tw.Step(28);  // with the frame before play, 29 frames without a level end
    // The character still stands at 8, so this is 1 - 2 * 2 / 100 against the old end at 10.
    EXPECT_NEAR(rig.bar->fillAmount, 0.96f, 1e-3) << "not searched yet";
    rig.pw.tw.Step(3);
    // (20 - 8) squared is 144. At 14 the remainder is then 36, and 1 - 36/144 = 0.75.
    EXPECT_FLOAT_EQ(rig.progress->startSqrDistance(), 144) << "measured from where it stands";
    EXPECT_NEAR(rig.FillAt(14), 0.75f, 1e-4);
}

TEST(UpdateProgressBar, ANewLevelEmptiesTheBarEvenWithNoLevelEndToMeasure) {
    BarRig rig;
    EXPECT_NEAR(rig.FillAt(5), 0.75f, 1e-4);
    rig.end->SetTag("Untagged");
    rig.pw.tw.Step();
    game::GameManager::OnNextLevel.Raise();
    // No frame is stepped after the event, so its handler has to empty the bar itself.
    EXPECT_EQ(rig.bar->fillAmount, 0) << "the last level's progress does not carry over";
}

TEST(UpdateProgressBar, MeasuresTheNamedCharacterOrOnAWalkingLevelTheWalker) {
    BarRig rig;
    GameObject& flyer = rig.pw.tw.Create("Flyer");
    rig.progress->character = flyer.transform();
    // The event is raised again so that the starting distance is measured from the flyer, now at
    // the origin.
    game::GameManager::OnNextLevel.Raise();
    flyer.transform().SetPosition({0, 0, 5});
    rig.pw.tw.Step();
    EXPECT_NEAR(rig.bar->fillAmount, 0.75f, 1e-4) << "the named character, not its own object";

    GameObject& walker = rig.pw.tw.Create("Walker");
    walker.SetTag("Player");
    rig.pw.tw.Add<game::ControlScheme>("Scheme");
    game::GameManager::OnNextLevel.Raise();
    // The flyer stands at 5 and would give 25, so 100 can only come from the walker at the origin.
    EXPECT_FLOAT_EQ(rig.progress->startSqrDistance(), 100) << "from the walker at the start";
    walker.transform().SetPosition({0, 0, 5});
    // Back at the start, the flyer would show an empty bar, so the fill below has to follow the
    // walker.
    flyer.transform().SetPosition({0, 0, 0});
    rig.pw.tw.Step();
    EXPECT_NEAR(rig.bar->fillAmount, 0.75f, 1e-4);
}

TEST(CameraFollow, EasesTowardTheTargetInPlayAndJumpsBackOnPreparation) {
    testing_support::PlayWorld pw;
    GameObject& target = pw.tw.Create("Target");
    target.transform().SetPosition({0, 0, 0});
    GameObject& rig = pw.tw.world().CreateInactiveObject("Rig");
    rig.transform().SetPosition({0, 6, -10});
    auto& follow = rig.AddComponent<game::CameraFollow>();
    follow.target = target.transform();
    follow.offset = {100, 100, 100};  // replaced by the layout
    follow.lerpSpeed = 60;            // 60 x 1/60 s: the whole way in one frame
    rig.SetActive(true);
    // The offset is the rig's starting position minus the target's, taken on activation.
    EXPECT_EQ(follow.offset, (Vec3{0, 6, -10}));
    pw.tw.Step();
    target.transform().SetPosition({0, 0, 30});
    pw.tw.Step();
    EXPECT_EQ(rig.transform().position(), (Vec3{0, 6, 20}));
    follow.lerpSpeed = 30;
    target.transform().SetPosition({0, 0, 40});
    pw.tw.Step();
    // 30 x 1/60 s is a blend of 0.5: from 20 toward 40 - 10 = 30 gives 25.
    EXPECT_EQ(rig.transform().position(), (Vec3{0, 6, 25})) << "half way";
    // A resting target (a walker has the camera) pulls the rig nowhere.
    target.SetActive(false);
    target.transform().SetPosition({50, 0, 80});
    pw.tw.Step();
    EXPECT_EQ(rig.transform().position(), (Vec3{0, 6, 25})) << "left to the walker's rig";
    target.SetActive(true);
    target.transform().SetPosition({0, 0, 40});
    pw.gm->SetGameOver(true);
    target.transform().SetPosition({0, 0, 90});
    pw.tw.Step();
    EXPECT_EQ(rig.transform().position(), (Vec3{0, 6, 25})) << "frozen";
    game::GameManager::OnPrepareLevel.Raise();
    // Read without a step, so the event itself moves the rig and no easing is involved.
    EXPECT_EQ(rig.transform().position(), (Vec3{0, 6, -10}));

    GameObject& atOrigin = pw.tw.world().CreateInactiveObject("AtOrigin");
    atOrigin.AddComponent<game::CameraFollow>().target = target.transform();
    atOrigin.SetActive(true);
    // The move comes after activation, so the start the component saw is still the origin.
    atOrigin.transform().SetPosition({3, 3, 3});
    game::GameManager::OnPrepareLevel.Raise();
    EXPECT_EQ(atOrigin.transform().position(), (Vec3{3, 3, 3}))
        << "an origin start is never restored";
}

}  // namespace
