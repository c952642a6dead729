/*
 * Drives a world frame by frame and checks the order of phases within a frame, the clocks
 * components read, and which components each hook walk reaches. Probes append a name to a log from
 * every hook or routine, and the tests compare the whole log or count entries in it. Time moves by
 * TestWorld::Step, at 1/60 s a frame, or by a delta passed straight to Frame.
 */
#include "platform/core/Recorder.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using core_test::Log;
using core_test::Record;
using core_test::Recorder;
using testing_support::TestWorld;

namespace {

// Logs every phase of the frame: its own hooks, a routine of each wait kind, and the systems.
class PhaseProbe : public Component {
  public:
    // The hooks write through this pointer without a check, so it must be set before the first
    // step.
    Log* log = nullptr;
    void onFirstFrame() override { log->push_back("firstFrame"); }
    void onPhysicsStep() override { log->push_back("physicsStep"); }
    void onFrame() override { log->push_back("frame"); }
    void onLateFrame() override { log->push_back("lateFrame"); }

    // Never finishes: it logs name each time the wait is over and then waits again. The coroutine
    // keeps just the pointer to name, so the text must outlive the routine, as the string literals
    // passed here do.
    Routine Wait(WaitBase wait, const char* name) {
        for (;;) {
            co_await wait;
            log->push_back(name);
        }
    }
};

struct SystemProbe : WorldSystem {
    Log* log;
    explicit SystemProbe(Log* l) : log(l) {}
    void OnInput() override { log->push_back("input"); }
    void OnSimulate(float) override { log->push_back("simulate"); }
    void OnAfterLateFrame() override { log->push_back("afterLate"); }
    void OnRender() override { log->push_back("render"); }
    void OnFrameEnd() override { log->push_back("frameEnd"); }
};

// Enables target again from the named hook, once.
class Enabler : public Component {
  public:
    Recorder* target = nullptr;
    std::string during;
    void onPhysicsStep() override { EnableIn("physicsStep"); }
    void onFrame() override { EnableIn("frame"); }
    void onLateFrame() override { EnableIn("lateFrame"); }

  private:
    void EnableIn(const char* hook) {
        // during is a std::string, so this compares text and not addresses. The enabled check
        // makes further calls do nothing once the target is on.
        if (during == hook && !target->enabled()) target->SetEnabled(true);
    }
};

// Destroying an object also deactivates its components, so this entry marks the moment when a
// requested Destroy takes effect.
class Doomed : public Component {
  public:
    Log* log = nullptr;
    void onDeactivate() override { log->push_back("destroyed"); }
};

}  // namespace

TEST(FrameLoop, PhasesRunInOrder) {
    Log log;
    TestWorld tw;
    SystemProbe systems(&log);
    tw.world().AddSystem(systems);
    PhaseProbe& probe = tw.Add<PhaseProbe>("probe");
    probe.log = &log;
    probe.StartRoutine(probe.Wait(WaitForPhysicsStep(), "physicsRoutine"));
    probe.StartRoutine(probe.Wait(WaitForNextFrame(), "frameRoutine"));
    // A wait of zero seconds still suspends until the routines' turn in the frame. If it did not,
    // the endless loop in Wait would never give control back.
    probe.StartRoutine(probe.Wait(WaitForSeconds(0), "secondsRoutine"));
    probe.StartRoutine(probe.Wait(WaitForSecondsRealtime(0), "realtimeRoutine"));
    probe.StartRoutine(probe.Wait(WaitForEndOfFrame(), "endOfFrameRoutine"));
    tw.Create("doomed").AddComponent<Doomed>().log = &log;
    tw.world().Destroy(*tw.world().Find("doomed"));

    tw.Step();
    // Destroy was called before the step, yet the object goes only after rendering and the
    // end-of-frame routine, just ahead of frameEnd.
    EXPECT_EQ(log, (Log{"input", "firstFrame", "physicsStep", "simulate", "physicsRoutine", "frame",
                        "frameRoutine", "secondsRoutine", "realtimeRoutine", "lateFrame",
                        "afterLate", "render", "endOfFrameRoutine", "destroyed", "frameEnd"}));
}

TEST(FrameLoop, AComponentEnabledDuringAHookWalkJoinsFromTheNextWalk) {
    struct Case {
        const char* during;
        Log expected;  // what the re-enabled component does in that frame
    };
    // The walk under way is over for it; the phases after it in the frame have it.
    const Case cases[] = {
        {"physicsStep", {"c:activate", "c:frame", "c:late"}},
        {"frame", {"c:activate", "c:late"}},
        {"lateFrame", {"c:activate"}},
    };
    for (const Case& c : cases) {
        Log log;  // outlives the world, whose teardown still writes to it
        TestWorld tw;
        Recorder& later = Record(tw.Create("c"), log);
        tw.Step();  // started, so it rejoins the hook lists at once, after everyone listed
        later.SetEnabled(false);
        Enabler& enabler = tw.Add<Enabler>("enabler");
        enabler.target = &later;
        enabler.during = c.during;
        // Starting and disabling the component may have written entries too; the comparison is
        // about the next frame alone.
        log.clear();
        // The physicsStep case needs a physics step to fall in this frame, or nothing would enable
        // the component.
        tw.Step();
        EXPECT_EQ(log, c.expected) << "enabled during " << c.during;
    }
}

TEST(FrameLoop, PhysicsStepsFollowTheScaledClock) {
    struct Case {
        float timeScale;
        float fixedStep;
        int frames;
        // Scaled time divided by the step: at scale 0.5, one second of frames gives 0.5 s, and 0.5
        // / 0.02 = 25. In the last case step and frame are equally long, so each frame must yield
        // one step.
        int expectedSteps;
    };
    // 60 frames of 1/60 s: one second of real time.
    const Case cases[] = {
        {1.0f, 0.02f, 60, 50}, {0.5f, 0.02f, 60, 25},
        {0.5f, 0.01f, 60, 50},  // slow motion keeps the step rate by shortening the step
        {0.0f, 0.02f, 60, 0},  {1.0f, 1.0f / 60.0f, 60, 60},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that time and leftover step time do not carry over from
        // the one before.
        TestWorld tw;
        Log log;
        tw.Add<PhaseProbe>("probe").log = &log;
        tw.clock().fixedDeltaTime = c.fixedStep;
        Time::SetTimeScale(c.timeScale);
        tw.Step(c.frames);
        EXPECT_EQ(std::count(log.begin(), log.end(), "physicsStep"), c.expectedSteps)
            << "time scale " << c.timeScale << ", step " << c.fixedStep;
        EXPECT_NEAR(Time::time(), c.timeScale * 1.0f, 1e-4);
        EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4);
    }
}

TEST(FrameLoop, ClocksInsideAndOutsideThePhysicsStep) {
    // Calls the same Time::deltaTime() from two hooks: inside the physics step it gives the fixed
    // step, in onFrame the scaled length of the frame.
    struct Reader : Component {
        float stepDelta = 0, frameDelta = 0, unscaled = 0;
        void onPhysicsStep() override { stepDelta = Time::deltaTime(); }
        void onFrame() override {
            frameDelta = Time::deltaTime();
            unscaled = Time::unscaledDeltaTime();
        }
    };
    TestWorld tw;
    Reader& r = tw.Add<Reader>("reader");
    Time::SetTimeScale(0.5f);
    // The scaled frame lasts 0.5 / 60, about 0.0083 s, so a step of 0.005 s fits into the first
    // frame. With a step longer than the frame, stepDelta could stay 0.
    tw.clock().fixedDeltaTime = 0.005f;
    tw.Step();
    EXPECT_FLOAT_EQ(r.stepDelta, 0.005f);
    EXPECT_FLOAT_EQ(r.frameDelta, 0.5f / 60);
    EXPECT_FLOAT_EQ(r.unscaled, 1.0f / 60);

    // The fixed step may change between frames; the accumulator carries on with the new length.
    Time::SetTimeScale(1);
    // The first frame left 0.0083 - 0.005 = 0.0033 s over. The next adds 0.0167 s at full speed,
    // which makes up the 0.02 s for one step of the new length. Had the rest been dropped, no step
    // would run and stepDelta would still read 0.005.
    Time::SetFixedDeltaTime(0.02f);
    tw.Step();
    EXPECT_FLOAT_EQ(r.stepDelta, 0.02f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST(FrameLoop, FrameDeltaIsCapped) {
    TestWorld tw;
    Log log;
    tw.Add<PhaseProbe>("probe").log = &log;
    tw.clock().fixedDeltaTime = 0.02f;
    // The scaled clock takes at most 1/3 s from one frame, which holds 16 whole steps of 0.02 s;
    // the uncapped 5 s would have asked for 250. The unscaled delta still reports the full stall.
    tw.world().Frame(5.0);  // a stall
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "physicsStep"), 16);  // 0.333 / 0.02
}

TEST(FrameLoop, HeadlessDeltaFollowsTargetFrameRate) {
    TestWorld tw;
    Time::SetTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(tw.world().HeadlessDelta(), 1.0 / 30);
    Time::SetTargetFrameRate(-1);  // "as fast as possible" still steps headless at 60
    EXPECT_DOUBLE_EQ(tw.world().HeadlessDelta(), 1.0 / 60);
}

TEST(FrameLoop, HookListsHoldOnlyComponentsThatOverrideTheHook) {
    struct FrameOnly : Component {
        void onFrame() override {}
    };
    struct Derived : FrameOnly {};
    struct None : Component {};
    // The mask is worked out from the type, with no instance needed. Derived overrides nothing
    // itself but inherits FrameOnly's override, so it must report the same bit, while a type
    // without overrides gives 0.
    EXPECT_EQ(Component::HooksOf<FrameOnly>(), uint32_t{kHookFrame});
    EXPECT_EQ(Component::HooksOf<Derived>(), uint32_t{kHookFrame});
    EXPECT_EQ(Component::HooksOf<None>(), 0u);
    EXPECT_EQ(Component::HooksOf<PhaseProbe>(),
              uint32_t{kHookFirstFrame | kHookFrame | kHookLateFrame | kHookPhysicsStep});
}
