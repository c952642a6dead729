#include "platform/frontend/sdl_gl/GameWindow.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/frontend/sdl_gl/FrameRenderer.h"
#include "platform/frontend/sdl_gl/PortraitFrame.h"
#include "platform/frontend/sdl_gl/Screenshot.h"
#include "platform/frontend/sdl_gl/SdlInput.h"
#include "platform/services/Log.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/Trace.h"
#include "platform/ui/Screen.h"

#include <SDL.h>

#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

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

namespace {

// The stored settings that bring the window back as the player left it.
constexpr std::string_view kFullscreenKey = "fullscreen";
constexpr std::string_view kWidthKey = "windowWidth";
constexpr std::string_view kHeightKey = "windowHeight";

// A stored size outside this is a damaged or foreign value: the default applies.
[[maybe_unused]] int StoredWindowSide(std::string_view key, int fallback) {
    const int32_t side = StoredSettings::Global().GetInt(key, fallback);
    return side >= 200 && side <= 16384 ? side : fallback;
}

bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Keeps the windowed size for the next run; a full screen's size says nothing about it.
void RememberWindowSize(SDL_Window* window) {
    if (IsFullscreen(window)) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width <= 0 || height <= 0) return;
    StoredSettings::Global().SetInt(kWidthKey, width);
    StoredSettings::Global().SetInt(kHeightKey, height);
}

void SetFullscreen(SDL_Window* window, bool on) {
    if (on) RememberWindowSize(window);
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch the screen mode (") + SDL_GetError() + ")");
        return;
    }
    // Back in a window, it takes the size it had; not every window manager restores it.
    if (!on)
        SDL_SetWindowSize(window, StoredWindowSide(kWidthKey, Screen::kDefaultWidth),
                          StoredWindowSide(kHeightKey, Screen::kDefaultHeight));
    StoredSettings::Global().SetInt(kFullscreenKey, on ? 1 : 0);
    StoredSettings::Global().Save();
    Trace::Global().Write("fullscreen", {{"on", on}});
}

}  // namespace

void GameWindow::ShowStartError(const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SkipperHop cannot start", message.c_str(),
                             nullptr);
}

Result<std::unique_ptr<GameWindow>> GameWindow::Open(int width, int height) {
    // Touches are read as fingers; their mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Ctrl+C keeps ending the program the usual way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string why = std::string("no display (") + SDL_GetError() + ")";
        SDL_Quit();
        return Fail(std::move(why));
    }
    auto handles = std::make_unique<Handles>();
#ifdef __EMSCRIPTEN__
    // WebGL 2, the browser's OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // for measuring what the panels tint
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const bool asked = width > 0 && height > 0;
    if (!asked) {
        width = Screen::kDefaultWidth;
        height = Screen::kDefaultHeight;
    }
#ifndef __EMSCRIPTEN__
    // Unless a size is asked for, the window comes back as it was left: its size, and full
    // screen when it was.
    if (!asked) {
        width = StoredWindowSide(kWidthKey, width);
        height = StoredWindowSide(kHeightKey, height);
        if (StoredSettings::Global().GetInt(kFullscreenKey, 0) == 1)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
#endif
    handles->window = SDL_CreateWindow("SkipperHop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, flags);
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

#ifdef __EMSCRIPTEN__
// The page's hooks (index.html): the first frame is on screen, the run has ended.
EM_JS(void, TellPagePlaying, (), {
    if (Module.onPlaying) Module.onPlaying();
});
EM_JS(void, TellPageRunEnded, (int frames), {
    if (Module.onRunEnded) Module.onRunEnded(frames);
});

namespace {

// The page lays the canvas out (portrait, as large as fits); the drawing buffer follows its
// size in device pixels.
void FollowCanvasSize(SDL_Window* window) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(cssWidth * ratio);
    const int height = static_cast<int>(cssHeight * ratio);
    if (width <= 0 || height <= 0) return;
    if (width == Screen::width() && height == Screen::height()) return;
    SDL_SetWindowSize(window, width, height);
    emscripten_set_canvas_element_size("#canvas", width, height);
    Screen::SetSize(width, height);
}

// One browser animation frame is one frame of the world.
struct BrowserLoop {
    World& world;
    WindowedRun run;
    SDL_Window* window;
    std::unique_ptr<FrameRenderer> renderer;
    std::unique_ptr<SdlInput> input;
    double last = 0;
    double delta = 0;
    int64_t framesRun = 0;

    void Frame() {
        FollowCanvasSize(window);
        const bool go = (!run.beforeFrame || run.beforeFrame(framesRun)) &&
                        !(run.frames && framesRun >= *run.frames) && !input->quitRequested() &&
                        !world.quitRequested();
        if (!go) {
            emscripten_cancel_main_loop();
            StoredSettings::Global().Save();
            Log::Info("played " + std::to_string(framesRun) + " frames");
            TellPageRunEnded(static_cast<int>(framesRun));
            return;
        }
        world.Frame(delta);
        if (++framesRun == 1) TellPagePlaying();
        const double now = emscripten_get_now() / 1000.0;
        delta = run.fixedDelta ? world.HeadlessDelta() : now - last;
        last = now;
    }
};

}  // namespace
#endif

Result<int64_t> GameWindow::Run(World& world, const WindowedRun& run) {
    SDL_Window* window = handles_->window;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const FrameRect frame = PortraitFrame(width, height);
    Screen::SetSize(frame.width, frame.height);

    ContentProject* project = SceneManager::Of(world).project();
    const std::filesystem::path contentRoot =
        project ? project->assets().root() : std::filesystem::path(".");
#ifndef __EMSCRIPTEN__
    // A gamepad is optional: without the subsystem the game plays on without one. A replay or
    // a screenshot run plays its timeline, not a person, so it leaves the devices alone.
    if (!run.fixedDelta && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("no game controllers (") + SDL_GetError() + ")");
#endif
#ifdef __EMSCRIPTEN__
    // The browser runs the frames from here on and this call never returns; what the frames
    // use is on the heap, and stays for as long as the page.
    auto* loop = new BrowserLoop{world, run, window, nullptr, nullptr};
    loop->renderer = std::make_unique<FrameRenderer>(world, window, contentRoot);
    if (Status started = loop->renderer->Init(); !started) return Fail(started.error());
    world.AddSystem(*loop->renderer);
    loop->input = std::make_unique<SdlInput>(window, world.inputSource());
    loop->input->SetReportFocusLoss(!run.fixedDelta);
    world.SetInputSource(loop->input.get());
    loop->delta = world.HeadlessDelta();
    loop->last = emscripten_get_now() / 1000.0;
    // A page is closed rather than quit: the settings are kept whenever it goes out of sight.
    emscripten_set_visibilitychange_callback(
        nullptr, false, [](int, const EmscriptenVisibilityChangeEvent* e, void*) {
            if (e->hidden) StoredSettings::Global().Save();
            return EM_FALSE;
        });
    emscripten_set_main_loop_arg([](void* arg) { static_cast<BrowserLoop*>(arg)->Frame(); }, loop,
                                 0, true);
#endif
    FrameRenderer renderer(world, window, contentRoot);
    if (Status started = renderer.Init(); !started) return Fail(started.error());
    world.AddSystem(renderer);
    SdlInput input(window, world.inputSource());
    input.SetReportFocusLoss(!run.fixedDelta);
    world.SetInputSource(&input);

    Trace::Global().Write("window", {{"fullscreen", IsFullscreen(window)}});

    std::ofstream panelLog;
    if (run.panelLogPath) {
        panelLog.open(*run.panelLogPath, std::ios::trunc);
        if (!panelLog) {
            world.SetInputSource(input.next());
            world.RemoveSystem(renderer);
            return Fail(*run.panelLogPath + ": cannot be written");
        }
        renderer.SetMeasurePanels(true);
    }

    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double delta = world.HeadlessDelta();  // the first frame has no previous one to measure from
    Status status = Ok();
    int64_t framesRun = 0;
    for (;;) {
        if (run.beforeFrame) {
            status = run.beforeFrame(framesRun);
            if (!status) break;
        }
        if (run.frames && framesRun >= *run.frames) break;
        // A fixed-step run taken for a picture has no one watching it: it draws only that frame
        // and runs flat out.
        const bool forPicture = run.fixedDelta && run.screenshotPath && !run.panelLogPath;
        renderer.SetDrawing(!forPicture || framesRun + 1 == run.screenshotFrame);
        world.Frame(delta);
        ++framesRun;
        if (panelLog.is_open())
            panelLog << nlohmann::json{{"frame", framesRun}, {"panelShare", renderer.panelShare()}}
                     << '\n';
        if (run.screenshotPath && framesRun == run.screenshotFrame) {
            SDL_GL_GetDrawableSize(window, &width, &height);
            status = WriteScreenshot(*run.screenshotPath, width, height);
            if (!status) break;
            Log::Info("screenshot of frame " + std::to_string(framesRun) + " written to " +
                      *run.screenshotPath);
        }
        SDL_GL_SwapWindow(window);
        if (input.quitRequested() || world.quitRequested()) break;
        if (input.TakeFullscreenChord() || world.input().GetButtonDown("Fullscreen"))
            SetFullscreen(window, !IsFullscreen(window));

        const int target = forPicture ? 0 : world.clock().targetFrameRate;
        if (target > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticks;
            const double left = 1.0 / target - spent;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        delta = run.fixedDelta ? world.HeadlessDelta() : static_cast<double>(now - last) / ticks;
        last = now;
    }
    RememberWindowSize(window);
    world.SetInputSource(input.next());
    world.RemoveSystem(renderer);
    if (!status) return Fail(status.error());
    return framesRun;
}

}  // namespace platform
