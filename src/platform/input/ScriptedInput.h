#pragma once
// Replays an input timeline written as JSON, by frame number (the first frame is 1):
//   {"end": 600, "events": [
//     {"frame": 10, "tap": [270, 480]},          press at frame 10, release at 11
//     {"frame": 20, "down": [100, 200]}, {"frame": 25, "move": [120, 200]}, {"frame": 30, "up": []},
//     {"frame": 40, "key": "W"},                 press at 40, release at 41
//     {"frame": 50, "keyDown": "R"}, {"frame": 52, "keyUp": "R"},
//     {"frame": 60, "click": "TapToPlay"},       the centre of a named UI element
//     {"frame": 70, "call": "GameManager.NextLevel"}]}
// Clicks and calls need the UI layer, which registers an ActionHandler for them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace platform {

class ScriptedInput : public InputSource {
public:
    enum class Kind { Down, Up, Move, KeyDown, KeyUp, Click, Call };
    struct Step {
        int64_t frame = 0;
        Kind kind = Kind::Down;
        Vec2 position;
        bool hasPosition = false;
        KeyCode key = KeyCode::None;
        std::string target;  // UI element or "Object.Method"
    };
    // Receives the click and call steps; returns an error text, or empty when handled.
    using ActionHandler = std::function<std::string(const Step&)>;

    // Parses a timeline; error names the file, the event index and the field.
    static std::optional<ScriptedInput> Parse(std::string_view json, const std::string& fileName,
                                              std::string* error);
    static std::optional<ScriptedInput> Load(const std::filesystem::path& path, std::string* error);

    void Feed(InputState& input, int64_t frame) override;
    void SetActionHandler(ActionHandler handler) { handler_ = std::move(handler); }

    // The frame after which the run ends, when the timeline names one.
    std::optional<int64_t> endFrame() const { return end_; }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;  // sorted by frame, stable
    size_t next_ = 0;
    Vec2 lastPosition_;
    std::optional<int64_t> end_;
    ActionHandler handler_;
};

}  // namespace platform
