/*
 * Owns the SDL window and GL context and runs the world's frame loop in them. Open() creates both
 * or returns the reason it could not; Run() attaches a renderer and an input source to the world,
 * loops until a frame limit, a quit request or an error, and detaches them again. The renderer
 * lives inside Run(), so its GL objects and audio device go before the context and SDL do.
 */
#include "platform/frontend/sdl_gl/GameWindow.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/frontend/sdl_gl/FrameRenderer.h"
#include "platform/frontend/sdl_gl/Screenshot.h"
#include "platform/frontend/sdl_gl/SdlInput.h"
#include "platform/services/Log.h"
#include "platform/ui/Screen.h"

#include <SDL.h>

namespace platform {

struct GameWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // The context goes before its window and SDL itself last. Either handle may be null, so this
    // also cleans up when Open() fails halfway.
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

GameWindow::GameWindow(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
GameWindow::~GameWindow() = default;

Result<std::unique_ptr<GameWindow>> GameWindow::Open() {
    // Touches are read as fingers; their mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Ctrl+C keeps ending the program the usual way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // The message is built before SDL_Quit(), which may clear the error. No Handles exists yet
        // to do the quitting.
        std::string why = std::string("no display (") + SDL_GetError() + ")";
        SDL_Quit();
        return Fail(std::move(why));
    }
    auto handles = std::make_unique<Handles>();
    // These attributes only affect windows and contexts created after them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    handles->window =
        SDL_CreateWindow("SkipperHop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         Screen::kDefaultWidth, Screen::kDefaultHeight,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!handles->window) {
        return Fail(std::string("cannot open a window (") + SDL_GetError() + ")");
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        return Fail(std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")");
    }
    SDL_GL_MakeCurrent(handles->window, handles->context);
    SDL_GL_SetSwapInterval(1);  // where vsync is missing the loop's own pacing holds the rate
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(handles)));
}

Result<int64_t> GameWindow::Run(World& world, const WindowedRun& run) {
    SDL_Window* window = handles_->window;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    Screen::SetSize(width, height);

    ContentProject* project = SceneManager::Of(world).project();
    const std::filesystem::path contentRoot =
        project ? project->assets().root() : std::filesystem::path(".");
    FrameRenderer renderer(world, window, contentRoot);
    // Nothing is attached to the world yet, so this return has nothing to undo.
    if (Status started = renderer.Init(); !started) return Fail(started.error());
    world.AddSystem(renderer);
    SdlInput input(window, world.inputSource());
    world.SetInputSource(&input);

    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double delta = world.HeadlessDelta();  // the first frame has no previous one to measure from
    Status status = Ok();
    int64_t framesRun = 0;
    for (;;) {
        // Comes before the limit check, so it also runs after the last frame: a limit of 10 calls
        // it with 0 to 10, eleven times.
        if (run.beforeFrame) {
            status = run.beforeFrame(framesRun);
            if (!status) break;
        }
        if (run.frames && framesRun >= *run.frames) break;
        world.Frame(delta);
        ++framesRun;
        // framesRun has already been raised, so the first frame is number 1. The picture is taken
        // before the swap, after which the back buffer's content is undefined.
        if (run.screenshotPath && framesRun == run.screenshotFrame) {
            SDL_GL_GetDrawableSize(window, &width, &height);
            status = WriteScreenshot(*run.screenshotPath, width, height);
            if (!status) break;
            Log::Info("screenshot of frame " + std::to_string(framesRun) + " written to " +
                      *run.screenshotPath);
        }
        SDL_GL_SwapWindow(window);
        if (input.quitRequested()) break;

        const int target = world.clock().targetFrameRate;
        if (target > 0) {
            // Measured from the end of the previous pass, so it includes drawing and any wait for
            // vsync. At a target of 60 with 5 ms spent, 11.67 ms are left and the delay is cut to
            // 11; a rest of 1 ms or less is not slept.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticks;
            const double left = 1.0 / target - spent;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // Covers the delay as well, so the world advances by the full time between frames. A fixed
        // delta makes the steps independent of real time, though pacing still applies.
        delta = run.fixedDelta ? world.HeadlessDelta() : static_cast<double>(now - last) / ticks;
        last = now;
    }
    // Both go out of scope on return, so the world must let go of them first, on success and on
    // error alike. input.next() puts back the source that was there before.
    world.SetInputSource(input.next());
    world.RemoveSystem(renderer);
    if (!status) return Fail(status.error());
    return framesRun;
}

}  // namespace platform
