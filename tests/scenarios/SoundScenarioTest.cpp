// What the player hears on the shipped content: the music and its switch, and a click for every
// button, read from the mixed sound the real binary writes with --audio-out.

#include "support/RecordedSound.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::FrameLoudness;
using testing_support::LeftChannel;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace {

struct Heard {
    std::vector<float> sound;
    std::vector<json> sounds;  // the trace's "sound" lines
};

Heard Listen(const TempFolder& dir, const std::string& name, const json& timeline) {
    const std::string input = dir.File(name + ".json");
    { std::ofstream(input) << timeline.dump(); }
    const auto r = RunSkipperhop({"--headless", "--input", input, "--data-dir",
                                  dir.File(name + "-data"), "--trace", dir.File(name + ".jsonl"),
                                  "--audio-out", dir.File(name + ".wav")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Heard heard{LeftChannel(dir.File(name + ".wav")), {}};
    std::istringstream lines(ReadText(dir.File(name + ".jsonl")));
    for (std::string line; std::getline(lines, line);) {
        json e = json::parse(line);
        if (e["kind"] == "sound") heard.sounds.push_back(std::move(e));
    }
    return heard;
}

std::vector<int> FramesOf(const Heard& heard, const std::string& clip) {
    std::vector<int> frames;
    for (const json& e : heard.sounds)
        if (e["clip"] == clip) frames.push_back(e["frame"]);
    return frames;
}

float MeanLoudness(const std::vector<float>& sound, int from, int to) {
    float sum = 0;
    for (int f = from; f <= to; ++f) sum += FrameLoudness(sound, f);
    return sum / static_cast<float>(to - from + 1);
}

TEST(SoundScenario, TheMusicLoopsOnTheMenuAndTheSoundSwitchSilencesAndBringsItBack) {
    TempFolder dir;
    const Heard heard = Listen(dir, "music",
                               {{"end", 300},
                                {"events",
                                 {{{"frame", 10}, {"click", "SettingsButton"}},
                                  {{"frame", 60}, {"click", "SoundButton"}},
                                  {{"frame", 180}, {"click", "SoundButton"}}}}});
    ASSERT_EQ(heard.sound.size(), 300u * 735u);
    EXPECT_EQ(FramesOf(heard, "sounds/MusicBreeze.ogg"), (std::vector<int>{1}))
        << "the loop starts once and keeps going through the switch";
    EXPECT_GT(MeanLoudness(heard.sound, 2, 59), 0.01f) << "music from the first frames";
    // The switch is released in the frame after the click; from then on nothing is heard.
    for (int f = 62; f <= 180; ++f) EXPECT_EQ(FrameLoudness(heard.sound, f), 0) << f;
    EXPECT_GT(MeanLoudness(heard.sound, 190, 300), 0.01f) << "the music is back, still looping";
}

// Every button of the menu, the settings, the fail page, the skip offer and the win page. Presses
// on the menu are more than a second apart: three within one restart the game.
const std::vector<std::pair<int, std::string>> kButtons = {
    {10, "SettingsButton"},   {80, "VibrationToggle"},  {150, "SoundButton"},
    {220, "SoundButton"},     {290, "SettingsButton"},  {440, "PlayAgainButton"},
    {590, "PlayAgainButton"}, {660, "SkipLevelButton"}, {820, "NextLevelButton"}};
constexpr int kSoundOff = 150;

// The same session with each button pressed, or with what it does called directly.
json Session(bool pressButtons) {
    const std::map<std::string, std::vector<std::string>> calls = {
        {"SettingsButton", {"Canvas/SettingsButton:ConfigButton.ToggleConfig"}},
        {"VibrationToggle", {"GameManager.OnNoVibration"}},
        {"SoundButton", {"GameManager.ChangeSound", "Canvas/SoundButton:SoundButton.ToggleButton"}},
        {"PlayAgainButton", {"GameManager.PlayAgain"}},
        {"SkipLevelButton", {"GameManager.SkipLevel"}},
        {"NextLevelButton", {"GameManager.NextLevel"}}};
    json events = json::array();
    for (const auto& [frame, button] : kButtons) {
        if (pressButtons) {
            events.push_back({{"frame", frame}, {"click", button}});
        } else {
            // The button acts as its release is seen, a frame after the click.
            for (const std::string& call : calls.at(button))
                events.push_back({{"frame", frame + 1}, {"call", call}});
        }
    }
    // Two losses, to be offered the skip, then a win.
    for (const auto& [frame, action] :
         std::vector<std::pair<int, json>>{{360, {{"click", "TapToPlay"}}},
                                           {390, {{"key", "R"}}},
                                           {510, {{"click", "TapToPlay"}}},
                                           {540, {{"key", "R"}}},
                                           {730, {{"click", "TapToPlay"}}},
                                           {760, {{"key", "W"}}}}) {
        json e = action;
        e["frame"] = frame;
        events.push_back(std::move(e));
    }
    std::sort(events.begin(), events.end(),
              [](const json& a, const json& b) { return a["frame"] < b["frame"]; });
    return {{"end", 860}, {"events", events}};
}

TEST(SoundScenario, EveryButtonPlaysTheClick) {
    TempFolder dir;
    const Heard pressed = Listen(dir, "pressed", Session(true));
    const Heard called = Listen(dir, "called", Session(false));
    ASSERT_EQ(pressed.sound.size(), called.sound.size());

    std::vector<int> expected;
    for (const auto& [frame, button] : kButtons) expected.push_back(frame + 1);
    EXPECT_EQ(FramesOf(pressed, "sounds/ButtonClick.wav"), expected);
    EXPECT_TRUE(FramesOf(called, "sounds/ButtonClick.wav").empty());

    // Both runs play the same music and the same game; what differs is the clicks alone.
    std::vector<float> difference(pressed.sound.size());
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = pressed.sound[i] - called.sound[i];
    for (const auto& [frame, button] : kButtons) {
        const float click = FrameLoudness(difference, frame + 1);
        // Switching the sound off silences its own click with everything else.
        if (frame == kSoundOff) {
            EXPECT_EQ(click, 0) << button;
        } else {
            EXPECT_GT(click, 0.02f) << button << " at frame " << frame;
        }
    }
    EXPECT_EQ(MeanLoudness(difference, 2, 10), 0) << "before the first press";
}

}  // namespace
