#pragma once
// The windowed way to play: an SDL window with an OpenGL context, the frame loop at the
// measured real delta and the target frame rate, SDL input, drawing and sound. The program
// uses it when a display is there and falls back to the headless loop otherwise.

#include "platform/core/Result.h"
#include "platform/ui/Screen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class World;

struct WindowedRun {
    // Stop after this many frames; without, play until the window closes or the game quits.
    std::optional<int64_t> frames;
    // Write the picture after frame screenshotFrame (counted from 1) was drawn.
    std::optional<std::string> screenshotPath;
    int64_t screenshotFrame = 1;
    // Before each frame with the number of frames run so far (dumps); a failure ends the run
    // with it.
    std::function<Status(int64_t framesRun)> beforeFrame;
    // A replayed timeline or a screenshot run: every frame advances the headless delta instead
    // of the measured time (in the browser, whose frames come at the display's pace, too), so
    // the run plays as it does headless and its screenshots repeat exactly. With a screenshot
    // to take, such a run draws only that frame and does not wait for the target frame rate.
    bool fixedDelta = false;
    // After each frame, a JSON line {"frame":F,"panelShare":S} into this file: the share of the
    // game frame that see-through panels visibly tint. Every frame is drawn.
    std::optional<std::string> panelLogPath;
};

class GameWindow {
  public:
    // A window of width x height, or, given no size, the size it was left at (the phone's shape
    // the first time), full screen when it was left so. Fails when no window can be had (no
    // display, no OpenGL 3.3), saying which.
    static Result<std::unique_ptr<GameWindow>> Open(int width = 0, int height = 0);
    // A desktop player started from a menu sees no terminal: the error that stopped the start
    // is shown in a message box too.
    static void ShowStartError(const std::string& message);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Plays the world, its scenes already loaded, and returns the number of frames it ran.
    // F11 (the project's Fullscreen binding) and Alt+Enter switch to and from full screen; the
    // choice and the window's size are kept in the stored settings.
    // Fails when a screenshot could not be written, the renderer could not start, or
    // beforeFrame failed.
    Result<int64_t> Run(World& world, const WindowedRun& run);

  private:
    struct Handles;
    explicit GameWindow(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace platform
