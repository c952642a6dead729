/*
 * Drives the game's flow components through a simulated world and checks what they leave behind
 * after a set number of stepped frames. Each test builds its own world, adds the component under
 * test, then steps frames, taps or raises game events by hand. Frame counts stand for real time at
 * 60 frames a second, so 60 steps make one second. The time scale, the fixed step and the
 * GameManager events are reached through static members rather than through a world, so a test
 * that changes the clock also checks that it returns to normal.
 */
#include "flow/DisableOnLevelEnd.h"
#include "flow/DisableOnPrepareLevel.h"
#include "flow/FrameRateLimiter.h"
#include "flow/ResetPositionOnPrepareLevel.h"
#include "flow/ResetScene.h"
#include "flow/SceneLoader.h"
#include "flow/SlowMotionEffect.h"
#include "mechanics/PlayWorld.h"
#include "platform/content/ContentTestSupport.h"
#include "platform/content/FieldEdit.h"
#include "platform/core/Time.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(FrameRateLimiter, SleepsWhatIsLeftOfTheFrameForTargetsBelowSixty) {
    struct Case {
        float maxFrames, deltaTime;
        int sleep;
    };
    // The sleep is the frame's budget less the time already used, cut to whole milliseconds: 30
    // frames allow 33.3 ms, less 16 ms leaves 17. A target of 2 counts as 4, so its budget is 250
    // ms and not 500. A frame that overran gives 0, not a negative sleep.
    const Case cases[] = {{30, 0.016f, 17}, {30, 0.04f, 0}, {2, 0.0f, 250},  {2, 0.125f, 125},
                          {59, 0.0f, 16},   {60, 0.0f, 0},  {9999, 0.0f, 0}, {30, 1.0f / 30, 0}};
    for (const Case c : cases)
        EXPECT_EQ(game::FrameRateLimiter::SleepMilliseconds(c.maxFrames, c.deltaTime), c.sleep)
            << c.maxFrames << " at " << c.deltaTime;
    testing_support::TestWorld tw;
    auto& limiter = tw.Add<game::FrameRateLimiter>("Limiter");
    limiter.MaxFrames = 2;
    tw.Step();
    EXPECT_EQ(limiter.MaxFrames, 4) << "raised to 4 before limiting";
}

// Loads the content fixture so that a reload of scene 0 shows: its object "Holder" goes.
struct ReloadRig {
    ReloadRig() {
        project = content_test::OpenFixture();
        content_test::LoadFixtureScene(tw.world(), project, 0);
        holder = FindByPath(tw.world(), "Holder");
        GameObject& o = tw.Create("Reset");
        // The object must outlive the reload it triggers, or it would go with the scene's own
        // objects.
        tw.world().DontDestroyOnLoad(o);
        o.AddComponent<game::ResetScene>();
        tw.Step();
    }
    // Asks the reference taken before the reload. A new lookup by path could find the Holder of
    // the freshly loaded scene and miss the change.
    bool Reloaded() const { return !holder; }

    std::shared_ptr<ContentProject> project;
    testing_support::TestWorld tw;
    Ref<GameObject> holder;
};

TEST(ResetScene, ThreePressesWithinASecondOfTheWindowReloadTheFirstScene) {
    struct Case {
        int gapFrames;
        int presses;
        int reloadedAfter;  // 0: never
    };
    // After a long pause the first press only opens the window.
    for (const Case c : {Case{12, 4, 4}, Case{36, 6, 0}, Case{12, 3, 0}}) {
        // A new rig for each case keeps presses from one case out of the next one's window.
        ReloadRig rig;
        rig.tw.Step(120);
        int reloadedAfter = 0;
        for (int i = 1; i <= c.presses && reloadedAfter == 0; ++i) {
            rig.tw.Tap();
            if (rig.Reloaded()) reloadedAfter = i;
            // The gap counts the tap itself as two frames. At 12 frames apart, presses 2 to 4 come
            // 12, 24 and 36 frames after the one that opens the window, inside its 60. At 36 apart
            // the third would come after 108, too late.
            rig.tw.Step(c.gapFrames - 2);
        }
        EXPECT_EQ(reloadedAfter, c.reloadedAfter) << c.gapFrames << " frames apart";
    }
}

TEST(SceneLoader, AddsTheSecondSceneBehindABarThatEndsFullForTwoFrames) {
    auto project = content_test::OpenFixture();
    testing_support::TestWorld tw;
    content_test::LoadFixtureScene(tw.world(), project, 0);
    GameObject& screen = tw.Create("LoadingScreen");
    auto& bar = tw.Add<Image>("Bar", &screen.transform());
    // Created inactive so that the screen and the bar are assigned before the loader first runs.
    GameObject& o = tw.world().CreateInactiveObject("Loader");
    auto& loader = o.AddComponent<game::SceneLoader>();
    loader.parent = screen;
    loader.loadingBar = bar;
    o.SetActive(true);
    std::vector<float> fills;
    int fullFrames = 0;
    // The cap of 30 frames turns a load that never finishes into a failed check below instead of a
    // hang.
    for (int i = 0; i < 30 && screen.activeSelf(); ++i) {
        tw.Step();
        fills.push_back(bar.fillAmount);
        if (bar.fillAmount == 1 && screen.activeSelf()) ++fullFrames;
    }
    EXPECT_FALSE(screen.activeSelf());
    // Equal neighbours pass, so the bar may stand still but may not move back.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.size(), 3u);
    EXPECT_LT(fills.front(), 1) << "a real progress value first";
    EXPECT_EQ(fullFrames, 2);
    EXPECT_TRUE(tw.world().Find("Loaded")) << "the second scene is in";
    EXPECT_TRUE(FindByPath(tw.world(), "Holder")) << "added to the first";
}

TEST(SlowMotionEffect, HoldsThenRampsBackWithThePhysicsStepAndIgnoresASecondCall) {
    testing_support::TestWorld tw;
    GameObject& o = tw.world().CreateInactiveObject("Slow");
    auto& slow = o.AddComponent<game::SlowMotionEffect>();
    slow.slowDownFactor = 0.25f;
    slow.duration = 1;
    o.SetActive(true);
    EXPECT_EQ(game::SlowMotionEffect::Instance, &slow);
    // A fixed step other than 0.02 shows that the effect scales from 0.02 and not from the current
    // value: 0.25 * 0.02 is 0.005, where 0.03 would give 0.0075.
    Time::SetFixedDeltaTime(0.03f);
    slow.SlowMotion();
    EXPECT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    tw.Step(30);
    slow.SlowMotion();  // during the hold: changes nothing
    // 30 + 29 frames stop one short of the 60-frame hold. Had the second call restarted the hold,
    // the ramp would not have begun two frames later.
    tw.Step(29);
    EXPECT_EQ(Time::timeScale(), 0.25f) << "held for one real second";
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    tw.Step(2);
    EXPECT_GT(Time::timeScale(), 0.25f);
    EXPECT_LT(Time::timeScale(), 0.3f) << "ramping";
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::timeScale() * 0.02f);
    // Starts at 2 for the two frames already stepped above.
    int rampFrames = 2;
    while (slow.isPlaying() && rampFrames < 100) {
        tw.Step();
        ++rampFrames;
    }
    // The scale climbs by 1 per second here, so 0.25 to 1 takes 0.75 seconds, or 45 frames.
    EXPECT_NEAR(rampFrames, 45, 2) << "about 0.75 real seconds of ramp";
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    // Gone mid-effect (a reload, a scene change): the clock gets its normal speed back.
    slow.SlowMotion();
    tw.Step(10);
    ASSERT_EQ(Time::timeScale(), 0.25f);
    tw.world().Destroy(o);
    tw.Step();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST(DisableOnLevelEvents, EachHidesItsObjectOnceOnItsEvent) {
    testing_support::PlayWorld pw;
    GameObject& onEnd = pw.tw.Create("OnEnd");
    onEnd.AddComponent<game::DisableOnLevelEnd>();
    GameObject& onPrepare = pw.tw.Create("OnPrepare");
    onPrepare.AddComponent<game::DisableOnPrepareLevel>();
    pw.tw.Step(40);
    pw.gm->LevelFinish(false);
    // Checked without a step in between: the object must be hidden by the time the call returns.
    EXPECT_FALSE(onEnd.activeSelf());
    EXPECT_TRUE(onPrepare.activeSelf());
    pw.gm->NextLevel();
    EXPECT_FALSE(onPrepare.activeSelf());
    onEnd.SetActive(true);
    pw.gm->StartGame();
    pw.tw.Step(40);
    pw.gm->LevelFinish(true);
    EXPECT_FALSE(onEnd.activeSelf()) << "shown again, it hides again";
}

// Held at its start point (kinematic, still, upright) from each preparation, free from each
// level start; the start point is where the body stood at the first preparation.
TEST(ResetPositionOnPrepareLevel, HoldsTheBodyAtItsStartUntilPlayAndResetsItThere) {
    testing_support::PlayWorld pw;
    GameObject& ball = pw.tw.Create("Ball");
    ball.transform().SetPosition({2, 5, 1});
    ball.AddComponent<BoxCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    auto& reset = ball.AddComponent<game::ResetPositionOnPrepareLevel>();
    reset.rb = &body;

    const auto expectHeld = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ball.transform().position(), (Vec3{2, 5, 1}));
        EXPECT_TRUE(body.isKinematic());
        EXPECT_EQ(body.velocity(), Vec3::Zero());
        EXPECT_EQ(body.angularVelocity(), Vec3::Zero());
        EXPECT_LT(Quat::Angle(ball.transform().rotation(), Quat::Identity()), 1e-5f);
    };
    game::GameManager::OnPrepareLevel.Raise();
    EXPECT_EQ(reset.startPoint(), (Vec3{2, 5, 1}));
    pw.tw.Step(20);
    expectHeld("on the menu, gravity does not move it");

    game::GameManager::OnNextLevel.Raise();
    EXPECT_FALSE(body.isKinematic()) << "released when play starts";
    pw.tw.Step(30);
    EXPECT_LT(ball.transform().position().y, 4.5f) << "it falls once free";
    // Spoils each thing expectHeld checks besides the position, which the fall has already
    // changed, so the reset has to restore them all.
    body.SetVelocity({3, 0, 0});
    body.SetAngularVelocity({1, 2, 3});
    ball.transform().SetRotation(Quat::Euler(30, 60, 0));

    // NextLevel after a played level prepares twice; the second changes nothing.
    game::GameManager::OnPrepareLevel.Raise();
    game::GameManager::OnPrepareLevel.Raise();
    // The body had fallen before these two events, so capturing again at the first would have
    // stored a lower point.
    EXPECT_EQ(reset.startPoint(), (Vec3{2, 5, 1})) << "captured once";
    expectHeld("after the preparation");
    pw.tw.Step(20);
    expectHeld("held until the next start");
}

}  // namespace
