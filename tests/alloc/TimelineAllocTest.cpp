#include "alloc/AllocationCounter.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Timeline(size_t events, const std::string& each) {
    std::string text = R"({"end": 100000000, "events": [)";
    for (size_t i = 0; i < events; ++i) {
        if (i > 0) text += ",\n";
        text += R"({"frame": )" + std::to_string(i + 1) + ", " + each + "}";
    }
    return text + "]}";
}

// A parsed timeline holds its steps and no tree of the file: the parse peaks at a few dozen
// bytes an event beyond the text itself, however long the timeline is, and a swipe over a
// hundred thousand frames holds no more than a short one.
TEST(TimelineAlloc, AParsedTimelineHoldsAFewDozenBytesAnEvent) {
    struct Case {
        const char* what;
        size_t events;
        std::string each;
        size_t steps;  // made by each event
    };
    const Case cases[] = {
        {"taps", 200000, R"("tap": [270, 480])", 2},
        {"keys", 200000, R"("key": "RightArrow")", 2},
        {"calls", 50000, R"("call": "GameManager.NextLevel", "argument": 3)", 1},
        {"long swipes", 20000, R"("swipe": {"from": [0, 0], "to": [540, 960], "frames": 100000})",
         3},
    };
    for (const Case& c : cases) {
        const std::string text = Timeline(c.events, c.each);
        testing_support::ResetPeakBytes();
        const size_t before = testing_support::LiveBytes();
        const auto script = platform::ScriptedInput::Parse(text, "long.json");
        const size_t peak = testing_support::PeakBytes() - before;
        ASSERT_TRUE(script) << script.error();
        EXPECT_EQ(script->steps().size(), c.events * c.steps) << c.what;
        // Measured: 110 bytes an event for taps and keys, 160 for calls (their name held as
        // text), 190 for swipes, most of it the step list growing. Holding the file's tree took
        // 560 to 600, and the swipes expanded frame by frame ran out of memory.
        EXPECT_LT(peak / c.events, 250u) << c.what << ": " << peak << " bytes at the peak";
    }
}

}  // namespace
