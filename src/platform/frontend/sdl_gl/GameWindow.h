#pragma once
// The windowed way to play: an SDL window with an OpenGL context, the frame loop at the
// measured real delta and the target frame rate, SDL input, drawing and sound. The program
// uses it when a display is there and falls back to the headless loop otherwise.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class World;

struct WindowedRun {
    // Stop after this many frames; without, play until the window closes or Escape.
    std::optional<int64_t> frames;
    // Write the picture after frame screenshotFrame (counted from 1) was drawn.
    std::optional<std::string> screenshotPath;
    int64_t screenshotFrame = 1;
    // Before each frame with the number of frames run so far (dumps); false ends the run
    // with a failure the callback has reported itself.
    std::function<bool(int64_t framesRun)> beforeFrame;
    // Every frame advances the headless delta instead of the measured time, so a scripted
    // replay and its screenshots repeat exactly.
    bool fixedDelta = false;
};

struct WindowedResult {
    bool opened = false;  // false: no window could be had (why says so) and nothing ran
    bool ok = false;      // false: the run failed (error says so)
    int64_t framesRun = 0;
    std::string why;
    std::string error;
};

// Opens the window and plays the world in it; the program's one way into the front end.
WindowedResult RunWindowed(World& world, const WindowedRun& run);

class GameWindow {
  public:
    // Null when no window can be had (no display, no OpenGL 3.3); why says which.
    static std::unique_ptr<GameWindow> Open(std::string& why);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Plays the world, its scenes already loaded, counting the frames it ran. False with error
    // when a screenshot could not be written, the renderer could not start, or beforeFrame
    // asked to stop.
    bool Run(World& world, const WindowedRun& run, int64_t& framesRun, std::string& error);

  private:
    struct Handles;
    explicit GameWindow(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace platform
