// Misuse of the object model and the routine scheduler stops the program with a message, in
// every build; a replaced handler hears the broken invariant instead.

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

using namespace platform;

namespace {

struct Heard {
    std::string condition, message, file;
};
// A handler is a plain function pointer and can capture nothing, so what it hears goes through
// this global.
Heard g_heard;

// Copies the three texts into g_heard first and then throws, so control leaves the failed check by
// unwinding and the test can go on to read them.
[[noreturn]] void RecordAndThrow(const char* condition, const char* message, const char* file,
                                 int) {
    g_heard = {condition, message, file};
    throw std::runtime_error(message);
}

Routine WaitsAFrame() {
    co_await WaitForNextFrame();
}

struct Plain final : Object {};

// Calls Frame again while the outer Frame is still delivering hooks, which is the nesting that the
// last misuse case expects to be refused.
struct RunsTheLoop : Component {
    void onFrame() override { gameObject().world().Frame(1.0 / 60); }
};

}  // namespace

TEST(Invariant, AReplacedHandlerHearsTheEngineAndTheProgramGoesOn) {
    World first;
    // The earlier handler is kept and put back straight after the throw, so a broken invariant in
    // later code is not turned into an exception here.
    const AssertHandler previous = SetAssertHandler(&RecordAndThrow);
    EXPECT_THROW(World second, std::runtime_error);
    SetAssertHandler(previous);
    EXPECT_EQ(g_heard.condition, "!g_current");
    EXPECT_NE(g_heard.message.find("a second World"), std::string::npos) << g_heard.message;
    EXPECT_NE(g_heard.file.find("World.cpp"), std::string::npos) << g_heard.file;
    EXPECT_EQ(&World::Current(), &first);  // the refused world changed nothing
}

TEST(InvariantDeathTest, TheDefaultHandlerStopsTheProgramWithOneLine) {
    // A death test runs its statement in a child process, so the handlers set inside it leave this
    // process untouched. The expected text is a regular expression, hence the escaped parentheses
    // and plus sign.
    EXPECT_DEATH(
        {
            SetAssertHandler(&RecordAndThrow);
            SetAssertHandler(nullptr);  // back to the default
            PLATFORM_ASSERT(1 + 1 == 3, "arithmetic holds");
        },
        "InvariantTest.cpp:[0-9]+: broken invariant \\(1 \\+ 1 == 3\\): arithmetic holds");
}

TEST(InvariantDeathTest, MisuseOfTheObjectModelStopsTheProgram) {
    struct Case {
        const char* misuse;
        void (*run)();
        const char* message;
    };
    const Case cases[] = {
        {"a second world", [] { World first, second; }, "a second World was made"},
        {"no world", [] { (void)World::Current(); }, "while no World exists"},
        {"a routine resumed by hand", [] { WaitsAFrame().Release().resume(); },
         "a routine waited outside the scheduler"},
        {"an object copied behind the registry's back",
         [] {
             // The byte copy carries the original's registry identity at another address. Running
             // the destructor on the copy therefore tries to free a slot that still belongs to the
             // original, and the check has to stop that.
             Plain original;
             alignas(Plain) unsigned char copy[sizeof(Plain)];
             std::memcpy(copy, static_cast<const void*>(&original), sizeof(Plain));
             std::launder(reinterpret_cast<Plain*>(copy))->~Plain();
         },
         "registry slot of an object being freed belongs to another"},
        {"the loop run from a hook",
         [] {
             World world;
             world.CreateObject("runner").AddComponent<RunsTheLoop>();
             world.Frame(1.0 / 60);
         },
         "World::Frame was called from inside a frame"},
    };
    // Each case dies in its own child process, so no world or broken state passes from one to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misuse);
        EXPECT_DEATH(c.run(), c.message);
    }
}
