/*
 * Checks when routines start, resume and stop. A Runner supplies coroutines that count and log
 * their resumes; the tests start them through the component, advance the world frame by frame, and
 * compare the counts, the log or the scheduler's running routines. Starting a routine runs it up
 * to its first wait at once, and later segments run from within Step.
 */
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

class Runner : public Component {
  public:
    std::vector<std::string> log;
    int resumes = 0;

    // The wait is taken by value and so lives in the coroutine's own frame, where a temporary
    // passed by the caller stays usable after the call returns. It is awaited again on each pass.
    Routine Steps(WaitBase wait, int count) {
        log.push_back("before");
        for (int i = 0; i < count; ++i) {
            co_await wait;
            ++resumes;
            log.push_back("after " + std::to_string(Time::frameCount()));
        }
    }
    // Has no end of its own, so it leaves the scheduler only when something stops it.
    Routine Forever(WaitBase wait) {
        for (;;) {
            co_await wait;
            ++resumes;
        }
    }
    // Must be assigned from StartRoutine's result before the first resume. The first segment runs
    // inside StartRoutine, when this is not yet set, which is why StopsItself waits once before
    // using it.
    RoutineHandle self;
    Routine StopsItself() {
        co_await WaitForNextFrame();
        StopRoutine(self);
        log.push_back("after stop");  // still runs to the next wait
        co_await WaitForNextFrame();
        log.push_back("unreachable");
    }
};

}  // namespace

TEST(Routine, FirstSegmentRunsInsideTheCaller) {
    TestWorld tw;
    Runner& r = tw.Add<Runner>("r");
    const RoutineHandle h = r.StartRoutine(r.Steps(WaitForNextFrame(), 1));
    EXPECT_EQ(r.log, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(tw.world().routines().IsRunning(h));
    tw.Step();
    // The logged number is the frame count, which is 1 during the first step.
    EXPECT_EQ(r.log, (std::vector<std::string>{"before", "after 1"}));
    EXPECT_FALSE(tw.world().routines().IsRunning(h)) << "finished";
}

TEST(Routine, EachWaitKindResumesWhereItShould) {
    struct Case {
        const char* name;
        WaitBase wait;
        float timeScale;
        // At 60 frames per second 0.1 s takes 6 frames, so three waits end in frames 6, 12 and 18;
        // at half speed each takes 12. An empty list means that the wait never ends during the
        // run.
        std::vector<int64_t> resumeFrames;  // frames in which the three waits end
    };
    // Frames are 1/60 s; a physics step of 1/60 s runs every frame.
    const std::vector<Case> cases = {
        {"next frame", WaitForNextFrame(), 1, {1, 2, 3}},
        {"end of frame", WaitForEndOfFrame(), 1, {1, 2, 3}},
        {"physics step", WaitForPhysicsStep(), 1, {1, 2, 3}},
        {"physics step at time scale 0", WaitForPhysicsStep(), 0, {}},
        {"scaled seconds", WaitForSeconds(0.1f), 1, {6, 12, 18}},
        {"scaled seconds at half speed", WaitForSeconds(0.1f), 0.5f, {12, 24, 36}},
        {"scaled seconds at time scale 0", WaitForSeconds(0.1f), 0, {}},
        {"real seconds at time scale 0", WaitForSecondsRealtime(0.1f), 0, {6, 12, 18}},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        Time::SetTimeScale(c.timeScale);
        Runner& r = tw.Add<Runner>("r");
        r.StartRoutine(r.Steps(c.wait, 3));
        std::vector<int64_t> frames;
        // Forty frames cover the slowest case, whose third wait ends in frame 36.
        for (int i = 0; i < 40; ++i) {
            const int before = r.resumes;
            tw.Step();
            // A frame is recorded once however many resumes it held, so two waits ending in the
            // same frame would leave the list too short.
            if (r.resumes != before) frames.push_back(Time::frameCount());
        }
        EXPECT_EQ(frames, c.resumeFrames) << c.name;
    }
}

TEST(Routine, WaitStartedDuringFrameNeverEndsInThatFrame) {
    struct Starter : Runner {
        bool started = false;
        void onFrame() override {
            if (started) return;
            started = true;
            // A wait of zero seconds is due at once, which makes it the sharpest test: the routine
            // must still not resume until the next frame.
            StartRoutine(Steps(WaitForSeconds(0), 1));
        }
    };
    TestWorld tw;
    Starter& s = tw.Add<Starter>("s");
    tw.Step();
    EXPECT_EQ(s.resumes, 0);
    tw.Step();
    EXPECT_EQ(s.resumes, 1);
}

TEST(Routine, StopRules) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the actions capture nothing and receive what they
        // need as arguments.
        void (*act)(TestWorld&, Runner&, RoutineHandle);
        bool keepsRunning;
    };
    const Case cases[] = {
        {"stop one", [](TestWorld&, Runner& r, RoutineHandle h) { r.StopRoutine(h); }, false},
        {"stop all", [](TestWorld&, Runner& r, RoutineHandle) { r.StopAllRoutines(); }, false},
        {"disable the component", [](TestWorld&, Runner& r, RoutineHandle) { r.SetEnabled(false); },
         true},
        {"deactivate the object",
         [](TestWorld&, Runner& r, RoutineHandle) { r.gameObject().SetActive(false); }, false},
        {"deactivate the parent",
         [](TestWorld&, Runner& r, RoutineHandle) {
             r.transform().parent()->gameObject().SetActive(false);
         },
         false},
        {"destroy the object",
         [](TestWorld& tw, Runner& r, RoutineHandle) { tw.world().Destroy(r.gameObject()); },
         false},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        GameObject& parent = tw.Create("parent");
        Runner& r = tw.Add<Runner>("r", &parent.transform());
        const RoutineHandle h = r.StartRoutine(r.Forever(WaitForNextFrame()));
        // A second routine with another kind of wait shows whether an action stops just the one
        // behind h or all of the component's routines. Its 0.01 s is shorter than a frame.
        r.StartRoutine(r.Forever(WaitForSeconds(0.01f)));
        tw.Step();
        c.act(tw, r, h);
        // The step is needed for destruction, which takes effect only at the end of a frame.
        tw.Step();
        EXPECT_EQ(tw.world().routines().IsRunning(h), c.keepsRunning) << c.name;
        // Stopping one routine leaves the other, a total of 1; disabling the component leaves
        // both, a total of 2; the remaining cases leave none. The std::string makes this a
        // comparison of text and not of pointers.
        const size_t othersLeft = c.keepsRunning || c.name == std::string("stop one") ? 1u : 0u;
        EXPECT_EQ(tw.world().routines().runningCount(), othersLeft + (c.keepsRunning ? 1u : 0u))
            << c.name;
    }
}

TEST(Routine, ReactivatedObjectDoesNotResumeOldRoutines) {
    TestWorld tw;
    Runner& r = tw.Add<Runner>("r");
    r.StartRoutine(r.Forever(WaitForNextFrame()));
    tw.Step();
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    // Read after the reactivation, so any later resume of the routine started before it would
    // show.
    const int before = r.resumes;
    tw.Step(3);
    EXPECT_EQ(r.resumes, before);
}

TEST(Routine, RoutineThatStopsItselfEndsAtItsNextWait) {
    TestWorld tw;
    Runner& r = tw.Add<Runner>("r");
    r.self = r.StartRoutine(r.StopsItself());
    // The first step resumes the routine, which stops itself; the second would reach "unreachable"
    // if the stop were ignored.
    tw.Step(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"after stop"}));
    EXPECT_EQ(tw.world().routines().runningCount(), 0u);
}

TEST(Routine, OneWaitObjectServesManyWaits) {
    TestWorld tw;
    Runner& r = tw.Add<Runner>("r");
    // Both routines use this one constant object, so the time at which a wait ends has to be kept
    // per wait. After 60 frames, 1 s, both have resumed; after 120 only the two-wait routine
    // resumes again, making 3.
    const WaitForSeconds second(1.0f);
    r.StartRoutine(r.Steps(second, 2));
    r.StartRoutine(r.Steps(second, 1));
    tw.Step(60);
    EXPECT_EQ(r.resumes, 2);
    tw.Step(60);
    EXPECT_EQ(r.resumes, 3);
}
