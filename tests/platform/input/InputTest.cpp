/*
 * Drives the input state one world step at a time and checks what the static Input calls report in
 * each frame. The Input tests feed pointer and key events through the TestWorld. The ScriptedInput
 * tests parse a JSON timeline, make it the world's input source and let Step replay it, with
 * callbacks that find click targets and receive calls. The world gets the script by address, so
 * each test declares the script before the world and it is destroyed after it.
 */
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Joystick.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace platform;
using testing_support::TestWorld;

namespace {

// The stick as the input state drives it (a gamepad, a timeline), with no finger on it.
struct PlainStick final : Joystick {};

// What a reader of mouse button 0 and of the first touch sees in one frame, gathered so that a
// test can compare the whole frame at once.
struct PointerFrame {
    bool down, held, up;
    int touches;
    TouchPhase phase;
};

// Reads the state left by the latest Step. The first touch is asked for even when there is none;
// its phase then carries no meaning, and the comparison below leaves it out.
PointerFrame Read() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
            Input::touchCount(), Input::GetTouch(0).phase};
}

// The phase matters only while there is a touch. With no touches on either side, Began in an
// expected frame is just a filler and matches whatever Read returned.
bool operator==(const PointerFrame& a, const PointerFrame& b) {
    return a.down == b.down && a.held == b.held && a.up == b.up && a.touches == b.touches &&
           (a.touches == 0 || a.phase == b.phase);
}

}  // namespace

TEST(Input, PointerDownHeldUpAndTheMouseAsOneTouch) {
    TestWorld tw;
    using P = TouchPhase;
    // The event shows in the Input calls after the next Step, so each change here is followed by
    // one.
    tw.PointerDown({10, 20});
    tw.Step();
    EXPECT_EQ(Read(), (PointerFrame{true, true, false, 1, P::Began}));
    tw.Step();
    // Down is true only in the frame of the press, while held stays true, and a touch that did not
    // move turns from Began to Stationary.
    EXPECT_EQ(Read(), (PointerFrame{false, true, false, 1, P::Stationary}));
    tw.PointerMove({15, 22});
    tw.Step();
    EXPECT_EQ(Read(), (PointerFrame{false, true, false, 1, P::Moved}));
    // The movement since the frame before: (15, 22) minus (10, 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 2}));
    tw.PointerUp();
    tw.Step();
    // The touch is still counted in the frame where it ends, so that a reader can see Ended; one
    // step later the count is 0.
    EXPECT_EQ(Read(), (PointerFrame{false, false, true, 1, P::Ended}));
    tw.Step();
    EXPECT_EQ(Read(), (PointerFrame{false, false, false, 0, P::Began}));

    // Pressed and released between two frames (a quick click): held for one frame, released in
    // the next, so a reader of the held button sees it too. Two such clicks take four frames.
    for (int click = 0; click < 2; ++click) {
        tw.PointerDown({1, 1});
        tw.PointerUp({1, 1});
    }
    // Sent after both clicks, so it must not overtake them. The position stays at (1, 1) for three
    // frames and reaches (3, 4) in the fourth, together with the second release.
    tw.PointerMove({3, 4});
    const PointerFrame pressed{true, true, false, 1, P::Began};
    const PointerFrame released{false, false, true, 1, P::Ended};
    const std::pair<PointerFrame, Vec2> frames[] = {
        {pressed, {1, 1}}, {released, {1, 1}}, {pressed, {1, 1}}, {released, {3, 4}}};
    for (const auto& [expected, at] : frames) {
        tw.Step();
        EXPECT_EQ(Read(), expected);
        EXPECT_EQ(Input::mousePosition(), at) << "the move keeps its place behind the clicks";
    }
    // With the clicks used up, a further step finds neither a button nor a touch.
    tw.Step();
    EXPECT_EQ(Read(), (PointerFrame{false, false, false, 0, P::Began}));
}

TEST(Input, KeysAxesAndButtons) {
    TestWorld tw;
    tw.KeyDown(KeyCode::RightArrow);
    tw.KeyDown(KeyCode::Space);
    tw.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    // The Space key pressed above is what drives the Jump button.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // One step is 1/60 of a second, so an axis that moves by 3 per second has come to 0.05, while
    // the raw axis is at 1 at once.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 3.0f / 60);  // eased at sensitivity 3
    // Thirty more steps would add 1.5, so the axis has reached 1 and is held there.
    tw.Step(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));

    // The opposite key goes down in the same frame as this one goes up, so the axis changes sign
    // without a frame at rest.
    tw.KeyUp(KeyCode::RightArrow);
    tw.KeyDown(KeyCode::A);
    tw.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Easing down from 1 would give 0.95 here. The axis drops to 0 on the change of direction and
    // takes its first step from there, to -0.05.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -3.0f / 60) << "snaps through zero";
    // A name that is not set up reads as 0 or false and raises no error.
    EXPECT_FLOAT_EQ(Input::GetAxis("NoSuchAxis"), 0);
    EXPECT_FALSE(Input::GetButton("NoSuchButton"));
}

TEST(ScriptedInput, ReplaysATimelineByFrame) {
    // The event for frame 4 stands before the one for frame 2, since replay goes by frame number
    // and not by place in the list. Frame 9 holds a click and two calls, which shows that events
    // can share a frame.
    auto script = ScriptedInput::Parse(R"({"end": 9, "events": [
        {"frame": 4, "key": "W"},
        {"frame": 2, "tap": [100, 200]},
        {"frame": 6, "down": [5, 5]}, {"frame": 7, "move": [8, 5]}, {"frame": 8, "up": []},
        {"frame": 9, "click": "TapToPlay"}, {"frame": 9, "call": "GameManager.NextLevel"},
        {"frame": 9, "call": "A:ActivateRagdoll.SpawnRagdoll", "argument": "Player/Body"}]})",
                                       "demo.json");
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->endFrame(), 9);
    std::vector<std::string> actions;
    // A call without an argument arrives with a null JSON value, so only the second call is
    // recorded with brackets.
    script->SetCallHandler([&](const std::string& target, const nlohmann::json& arg) -> Status {
        actions.push_back(arg.is_null() ? target : target + "(" + arg.get<std::string>() + ")");
        return Ok();
    });
    // Tells by its result whether the element exists, and passes its centre back through the
    // reference. The click then presses at that point.
    script->SetElementLocator([](const std::string& name, Vec2& centre) {
        centre = {50, 60};
        return name == "TapToPlay";
    });

    TestWorld tw;
    tw.world().SetInputSource(&*script);
    std::vector<std::string> seen;
    // Goes one frame past the end at 9, because the click in frame 9 is released in frame 10.
    for (int frame = 1; frame <= 10; ++frame) {
        tw.Step();
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "down ";
        if (Input::GetMouseButton(0)) s += "held ";
        if (Input::GetMouseButtonUp(0)) s += "up ";
        if (Input::GetKeyDown(KeyCode::W)) s += "W ";
        if (Input::GetKeyUp(KeyCode::W)) s += "W-up ";
        seen.push_back(s);
    }
    // The first entry is frame 1. The tap at 2 is released at 3, and the key of frame 4 comes up
    // at 5 by itself. The separate down, move and up fill frames 6 to 8, and the click takes 9 and
    // 10.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "down held ", "up ", "W ", "W-up ", "down held ",
                                              "held ", "up ", "down held ", "up "}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{50, 60}))
        << "the click pressed at the element's centre";
    // The two calls of frame 9 run in the order in which the timeline lists them.
    EXPECT_EQ(actions, (std::vector<std::string>{"GameManager.NextLevel",
                                                 "A:ActivateRagdoll.SpawnRagdoll(Player/Body)"}));
}

// A name from the timeline reaches the terminal only escaped: an ESC or a right-to-left override
// in a click target would otherwise drive it or reverse the line.
TEST(ScriptedInput, AMissingClickTargetIsNamedEscaped) {
    // In the raw string the escapes are still JSON text. Parsing turns them into a real ESC and
    // U+202E, and the failure text has to spell both out again.
    auto script = ScriptedInput::Parse(
        R"({"events": [{"frame": 1, "click": "Play\u001b[2J\u202eNext"}]})", "hostile.json");
    ASSERT_TRUE(script) << script.error();
    // No element is ever found, so the click has nowhere to press.
    script->SetElementLocator([](const std::string&, Vec2&) { return false; });
    TestWorld tw;
    tw.world().SetInputSource(&*script);
    tw.Step(2);
    // Parse accepted the timeline; the missing element comes to light only when the click's frame
    // is played.
    ASSERT_TRUE(script->failure());
    EXPECT_NE(script->failure()->find("click Play\\x1b[2J\\u202eNext: no active UI element"),
              std::string::npos)
        << *script->failure();
}

TEST(ScriptedInput, ASwipeMovesTheTouchEvenlyAndAHoldKeepsAKeyDown) {
    // The swipe covers (160 - 100, 20 - 50) = (60, -30) in 3 frames, which makes (20, -10) a
    // frame. The key's hold begins one frame later, so the two overlap.
    auto script = ScriptedInput::Parse(R"({"events": [
        {"frame": 2, "swipe": {"from": [100, 50], "to": [160, 20], "frames": 3}},
        {"frame": 3, "hold": {"key": "RightArrow", "frames": 2}}]})",
                                       "swipe.json");
    ASSERT_TRUE(script) << script.error();
    TestWorld tw;
    tw.world().SetInputSource(&*script);
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 7; ++frame) {
        tw.Step();
        std::string s;
        // A frame without a touch leaves the text empty, which tells it apart from "0,0", a touch
        // that did not move.
        if (Input::touchCount() > 0) {
            const Touch t = Input::GetTouch(0);
            // The cast cuts off the fraction, so a step slightly short of 20 would print as 19 and
            // fail the comparison.
            s += std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
                 std::to_string(static_cast<int>(t.deltaPosition.y));
        }
        if (Input::GetMouseButtonUp(0)) s += " up";
        if (Input::GetKey(KeyCode::RightArrow)) s += " right";
        seen.push_back(s);
    }
    // Pressed at 2, 20 and -10 per frame over 3..5, released at 6; the key held over 3..4.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "0,0", "20,-10 right", "20,-10 right", "20,-10",
                                              "0,0 up", ""}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{160, 20}));
}

TEST(ScriptedInput, BadTimelinesNameTheProblem) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // The text before these brackets is 20 characters long and its brace is level 1. The bracket
    // at column 20 + 128 = 148 therefore opens level 129, the first one past the limit of 128.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // 9223372036854775807 is the largest signed 64-bit number and is refused as past the last
    // frame. 18446744073709551615 fits only an unsigned one and is refused as no frame number at
    // all.
    const Case cases[] = {
        {"{", "t.json: malformed JSON at line 1, column 2"},
        {R"({"events": [{"frame": 1e400, "tap": [1, 2]}]})",
         "t.json: not valid JSON (a value out of range)"},
        {R"({"events": [], "x": )" + deep + "}",
         "t.json: JSON line 1, column 148: nested deeper than 128"},
        {R"({"events":[{"frame":9223372036854775807,"tap":[1,2]}]})",
         "t.json: events[0].frame: 9223372036854775807 is past the last frame"},
        {R"({"events":[{"frame":18446744073709551615,"tap":[1,2]}]})",
         "t.json: events[0].frame: must be a frame number >= 1"},
        {R"({"end": 9223372036854775807, "events": []})",
         "t.json: end: 9223372036854775807 is past"},
        {"{\"events\": [{\"frame\": 1, \"ta\\np\\u001b[2J\": 1}]}",
         "t.json: events[0].ta\\np\\x1b[2J: unknown field"},
        {R"({"events": [{"frame": 1, "click": 7, "pad": ")" + std::string(100000, 'x') + "\"}]}",
         "t.json: events[0].pad: unknown field"},
        {"[]", "t.json: the timeline must be a JSON object"},
        {R"({"events": 3})", "t.json: events: must be an array"},
        {R"({"events": [{"tap": [1, 2]}]})",
         "t.json: events[0].frame: must be a frame number >= 1"},
        {R"({"events": [{"frame": 1, "key": "Q9"}]})", "t.json: events[0].key: unknown key \"Q9\""},
        {R"({"events": [{"frame": 1, "tap": [1]}]})",
         "t.json: events[0].tap: must be a screen point [x, y], got [1]"},
        {R"({"events": [{"frame": 1, "tap": [1, 2], "key": "W"}]})",
         "t.json: events[0].key: an event has one action, it also has tap"},
        {R"({"events": [{"frame": 1, "jump": true}]})", "t.json: events[0].jump: unknown field"},
        {R"({"end": -1, "events": []})", "t.json: end: must be a frame number"},
        {"{\n  \"events\": [\n    {\"frame\": 1,}]}",
         "t.json: malformed JSON at line 3, column 17"},
        {R"({"events": [], "speed": 2})", "t.json: speed: unknown field"},
        {R"({"events": [], "devKeys": "no"})",
         "t.json: devKeys: must be true or false, got \"no\""},
        {R"({"events": [{"frame": 1, "focusLost": 1}]})",
         "t.json: events[0].focusLost: must be true, got 1"},
        {R"({"end": 10, "events": [{"frame": 11, "tap": [1, 2]}]})",
         "t.json: events[0].frame: 11 is after the timeline's end, 10"},
        // The end may come after the events; the first event that is wrong is still the one.
        {R"({"events": [{"frame": 11, "tap": [1, 2]}], "end": 10})",
         "t.json: events[0].frame: 11 is after the timeline's end, 10"},
        {R"({"events": [{"frame": 1, "tap": [1, 2]}, {"frame": 12, "tap": [1, 2]},
                        {"frame": 2, "key": "Q9"}], "end": 10})",
         "t.json: events[1].frame: 12 is after the timeline's end, 10"},
        {R"({"events": [{"frame": 1, "jump": 1}, {"frame": 11, "tap": [1, 2]}], "end": 10})",
         "t.json: events[0].jump: unknown field"},
        // A fault outside the events is named before one inside them, wherever it stands.
        {R"({"events": [{"frame": 1, "jump": 1}], "devKeys": 3})",
         "t.json: devKeys: must be true or false, got 3"},
        {R"({"events": [{"frame": 1, "tap": [1, 2]}, 7]})",
         "t.json: events[1].: each event must be an object"},
        {R"({"events": [], "x": {"events": [{"jump": 1}]}})", "t.json: x: unknown field"},
        {R"({"events": [{"frame": 1, "frame": 2, "tap": [1, 2]}]})",
         "t.json: line 1, column 26: the key \"frame\" appears twice in /events/0"},
        {R"({"events": [{"frame": 1, "swipe": {"from": [0, 0], "frames": 3}}]})",
         "t.json: events[0].swipe.to: must be a screen point [x, y]"},
        {R"({"events": [{"frame": 1, "swipe": {"from": [0, 0], "to": [1, 1], "frames": 0}}]})",
         "t.json: events[0].swipe.frames: must be a frame count 1..100000"},
        {R"({"events": [{"frame": 1, "hold": {"key": "Up", "frames": 3}}]})",
         "t.json: events[0].hold.key: unknown key \"Up\""},
        {R"({"events": [{"frame": 1, "hold": {"key": "W", "frames": 3, "speed": 2}}]})",
         "t.json: events[0].hold.speed: unknown field"},
        {R"({"events": [{"frame": 1, "tap": [1, 2], "argument": "A"}]})",
         "t.json: events[0].argument: only a call takes an argument"},
        {R"({"events": [{"frame": 1, "call": "A.B", "argument": [1]}]})",
         "t.json: events[0].argument: must be a number, a bool, a text or an object path"},
        {R"({"events": [{"frame": 1, "stick": [0, 1.5]}]})",
         "t.json: events[0].stick: must be a stick position [x, y], each -1 .. 1, got [0,1.5]"},
    };
    for (const Case& c : cases) {
        const auto script = ScriptedInput::Parse(c.json, "t.json");
        ASSERT_FALSE(script) << c.json;
        // Searching backwards from position 0 can match only at the very start, so expected is a
        // prefix and the message may go on after it.
        EXPECT_EQ(script.error().rfind(c.expected, 0), 0u) << "got: " << script.error();
        // One case has a newline inside a key, which would split the message if the key were
        // copied as it is.
        EXPECT_EQ(script.error().find('\n'), std::string::npos) << script.error();
        // Long input must not swell the message, as in the case that carries a value of 100000
        // letters.
        EXPECT_LT(script.error().size(), 200u) << c.expected;
    }
}

TEST(ScriptedInput, AStickIsHeldWhereTheTimelinePutsItAndTheJoystickReadsIt) {
    // No event lets go of the stick: (1, 1) lasts through frames 2 and 3, and (-0.5, 0) from frame
    // 4 on.
    auto script = ScriptedInput::Parse(
        R"({"events": [{"frame": 2, "stick": [1, 1]}, {"frame": 4, "stick": [-0.5, 0]}]})",
        "t.json");
    ASSERT_TRUE(script) << script.error();
    TestWorld tw;
    tw.world().SetInputSource(&*script);
    auto& stick = tw.Add<PlainStick>("Stick");
    std::vector<Vec2> readings;
    for (int frame = 1; frame <= 5; ++frame) {
        tw.Step();
        readings.push_back({stick.Horizontal(), stick.Vertical()});
    }
    // The position (1, 1) has length √2, so both parts are divided by it and read about 0.707.
    // (-0.5, 0) is shorter than 1 and comes through unchanged.
    const float d = 1 / std::sqrt(2.0f);  // pushed into the corner, the stick reads length 1
    const std::vector<Vec2> expected = {{0, 0}, {d, d}, {d, d}, {-0.5f, 0}, {-0.5f, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(readings[i].x, expected[i].x, 1e-6f) << "frame " << i + 1;
        EXPECT_NEAR(readings[i].y, expected[i].y, 1e-6f) << "frame " << i + 1;
    }
    // No step runs in between, so it is Reset itself that takes the stick from (-0.5, 0) back to
    // the centre.
    tw.world().input().Reset();
    EXPECT_EQ(Input::stick(), Vec2{});
}
