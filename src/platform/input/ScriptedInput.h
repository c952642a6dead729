#pragma once
// Replays an input timeline written as JSON, by frame number (the first frame is 1):
// clang-format off
//   {"end": 600, "events": [
//     {"frame": 10, "tap": [270, 480]},          press at frame 10, release at 11
//     {"frame": 20, "down": [100, 200]}, {"frame": 25, "move": [120, 200]}, {"frame": 30, "up": []},
//     {"frame": 40, "key": "W"},                 press at 40, release at 41
//     {"frame": 50, "keyDown": "R"}, {"frame": 52, "keyUp": "R"},
//     {"frame": 55, "stick": [0, 1]},            the stick pushed up, until the next stick event
//     {"frame": 60, "click": "TapToPlay"},       the centre of a named UI element
//     {"frame": 70, "call": "GameManager.NextLevel"},
//     {"frame": 75, "call": "Managers/Ragdolls:ActivateRagdoll.SpawnRagdoll",
//                   "argument": "Player/Plimmy/Character"},   a number, bool, text or object path
//     {"frame": 80, "swipe": {"from": [540, 500], "to": [840, 500], "frames": 10}},
//                                                pressed at 80, moved evenly over 81..90,
//                                                released at 91
//     {"frame": 100, "hold": {"key": "RightArrow", "frames": 30}},   down at 100, up at 130
//     {"frame": 140, "focusLost": true}]}        the window loses its focus
// clang-format on
// A top-level "devKeys": false plays it as a player would, without the development keys.
// Screen points have their origin at the bottom left. A click presses at the centre of the
// named element and releases in the next frame; the UI layer provides the locator for it and
// the handler that runs calls.

#include "platform/core/Result.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ScriptedInput : public InputSource {
  public:
    // Frames past this are refused: far beyond any run, and far from where frame arithmetic
    // could overflow.
    static constexpr int64_t kMaxFrame = int64_t{1} << 40;
    // Hours of hand-written or recorded play fit in a few megabytes.
    static constexpr size_t kMaxFileBytes = size_t{16} * 1024 * 1024;

    enum class Kind : uint8_t {
        Down,
        Up,
        Move,
        KeyDown,
        KeyUp,
        Stick,
        Click,
        Call,
        FocusLost,
        Glide,  // a swipe's moves, one a frame, from its start frame on
    };
    // A step is small and flat: a long timeline costs a few dozen bytes an event. What only some
    // steps carry (a name, an argument, a swipe's path) sits in a table of its own, at `detail`.
    struct Step {
        int64_t frame = 0;
        Vec2 position;
        uint32_t detail = 0;  // index into calls_ (Click, Call) or glides_ (Glide)
        Kind kind = Kind::Down;
        KeyCode key = KeyCode::None;
        bool hasPosition = false;
    };
    // Finds the screen centre of a UI element by name.
    using ElementLocator = std::function<bool(const std::string& name, Vec2& centre)>;
    // Runs a call step; the error says why it could not.
    using CallHandler =
        std::function<Status(const std::string& target, const nlohmann::json& argument)>;

    // Parses a timeline; an error names the file, the event index and the field.
    static Result<ScriptedInput> Parse(std::string_view json, const std::string& fileName);
    static Result<ScriptedInput> Load(const std::filesystem::path& path);

    void Feed(InputState& input, int64_t frame) override;
    void SetElementLocator(ElementLocator locator) { locator_ = std::move(locator); }
    void SetCallHandler(CallHandler handler) { callHandler_ = std::move(handler); }

    // The frame after which the run ends, when the timeline names one.
    std::optional<int64_t> endFrame() const { return end_; }
    // Whether the development keys work while it plays ("devKeys", default true): a timeline
    // that stands for a player says false.
    bool devKeys() const { return devKeys_; }
    const std::vector<Step>& steps() const { return steps_; }
    // Why the timeline cannot go on (a click on no element), once that happened.
    const std::optional<std::string>& failure() const { return failure_; }

  private:
    struct Call {
        std::string target;       // UI element or "Object.Method"
        nlohmann::json argument;  // a call's argument; null when it has none
    };
    // A swipe's moves, at its step's frame and the frames - 1 after, evenly from `from` to `to`.
    struct Glide {
        Vec2 from, to;
        int64_t frames = 0;
    };
    struct Reader;

    std::vector<Step> steps_;  // sorted by frame, stable
    std::vector<Call> calls_;
    std::vector<Glide> glides_;
    struct Gliding {
        int64_t start = 0;  // the frame of its first move
        int64_t moved = 0;  // moves made so far
        uint32_t glide = 0;
    };
    std::vector<Gliding> gliding_;  // swipes under way
    size_t next_ = 0;
    Vec2 lastPosition_;
    std::optional<int64_t> end_;
    bool devKeys_ = true;
    std::vector<int64_t> releases_;  // frames at which a click lets go
    ElementLocator locator_;
    CallHandler callHandler_;
    std::optional<std::string> failure_;
};

}  // namespace platform
