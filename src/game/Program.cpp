#include "game/Program.h"

#include "game/GameTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/FieldEdit.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/content/WorldDump.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/Trace.h"
#include "platform/ui/EventSystem.h"

#if SKIPPERHOP_HAS_FRONTEND
#include "platform/frontend/sdl_gl/GameWindow.h"
#endif

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>

namespace game {

namespace {

int Fail(const std::string& message) {
    std::cerr << "skipperhop: " << message << "\n";
    return 1;
}

// Log lines go to stderr and, when tracing, into the trace too.
void RouteLogToTrace() {
    platform::Log::SetSink([](platform::LogLevel level, std::string_view message) {
        std::cerr << "[" << platform::LogLevelName(level) << "] " << message << "\n";
        platform::Trace::Global().WriteLazy("log", [&] {
            return nlohmann::json{{"level", platform::LogLevelName(level)}, {"message", message}};
        });
    });
}

std::filesystem::path ContentFolder(const Options& options) {
    return options.contentDir ? std::filesystem::path(*options.contentDir)
                              : std::filesystem::path(SKIPPERHOP_SOURCE_CONTENT_DIR);
}

// Rewritten after each dump, so a run that stops early still leaves the dumps it made.
bool WriteDumps(const std::string& path, const nlohmann::json& dumps, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    out << nlohmann::json{{"dumps", dumps}}.dump(1) << "\n";
    if (!out) error = "cannot write the dump file '" + path + "'";
    return static_cast<bool>(out);
}

// The first active component of a registered type, depth first through the open scenes.
platform::Component* FindActive(const platform::Transform& t, std::string_view typeName) {
    const platform::GameObject& obj = t.gameObject();
    if (!obj.activeInHierarchy()) return nullptr;
    for (const auto& c : obj.components()) {
        const platform::ComponentType* type = platform::TypeRegistry::Global().TypeOf(*c);
        if (type && type->name() == typeName && c->isActiveAndEnabled()) return c.get();
    }
    for (const platform::Transform* child : t.children()) {
        if (platform::Component* found = FindActive(*child, typeName)) return found;
    }
    return nullptr;
}

// Runs a timeline's call: "Type.Method" on the first active component of that type, or
// "Object/Path:Type.Method" on that object's.
std::string RunCall(platform::World& world, const std::string& target) {
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos) return "expected Type.Method or Object/Path:Type.Method";
    const std::string method = target.substr(dot + 1);
    const std::string where = target.substr(0, dot);
    platform::Component* component = nullptr;
    if (const size_t colon = where.find(':'); colon != std::string::npos) {
        platform::GameObject* obj = platform::FindByPath(world, where.substr(0, colon));
        if (obj) component = FindActive(obj->transform(), where.substr(colon + 1));
    } else {
        for (const auto& scene : world.scenes()) {
            for (const platform::GameObject* root : scene->roots()) {
                if ((component = FindActive(root->transform(), where))) break;
            }
            if (component) break;
        }
    }
    if (!component) return "no active " + where;
    const auto error = platform::CallMethod(*component, method);
    return error ? error->ToString() : std::string();
}

void TraceEvent(const platform::Event& e) {
    platform::Trace::Global().WriteLazy("event", [&] {
        return nlohmann::json{{"name", e.name()}};
    });
}

constexpr const char* kNeedsFrames =
    "a headless run needs --frames N or an --input timeline with an \"end\" frame";

enum class WindowRun { NotOpened, Finished, Failed };

// Plays in a window when one is wanted and a display is there; NotOpened leaves the run to
// the headless loop.
WindowRun RunInWindow(const Options& options, std::optional<int64_t> frames, platform::World& world,
                      const std::function<bool(int64_t)>& beforeFrame, int64_t& framesRun,
                      std::string& error) {
    if (options.headless) return WindowRun::NotOpened;
#if SKIPPERHOP_HAS_FRONTEND
    const platform::WindowedResult result = platform::RunWindowed(
        world, {frames, options.screenshotPath, options.screenshotFrame.value_or(1), beforeFrame});
    framesRun = result.framesRun;
    error = result.error;
    if (result.opened) return result.ok ? WindowRun::Finished : WindowRun::Failed;
    platform::Log::Info(result.why + "; running headless");
#else
    (void)frames, (void)world, (void)beforeFrame, (void)framesRun, (void)error;
    platform::Log::Info("no window front end in this build; running headless");
#endif
    if (options.screenshotPath) platform::Log::Warning("no window, so no screenshot is written");
    return WindowRun::NotOpened;
}

}  // namespace

int RunProgram(const Options& options) {
    using namespace platform;

    const Result<std::filesystem::path> folder =
        ResolveDataFolder(options.dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) return Fail(folder.error());

    if (options.tracePath) {
        std::string error;
        if (!Trace::Global().Open(*options.tracePath, &error)) return Fail(error);
        RouteLogToTrace();
    }

    std::optional<ScriptedInput> script;
    if (options.inputPath) {
        std::string error;
        script = ScriptedInput::Load(*options.inputPath, &error);
        if (!script) return Fail(error);
    }

    std::optional<int64_t> frames = options.frames;
    if (!frames && script) frames = script->endFrame();
    if (!frames && options.headless) return Fail(kNeedsFrames);

    RegisterTypes();
    const std::filesystem::path contentDir = ContentFolder(options);
    ContentError contentError;
    std::shared_ptr<ContentProject> project = ContentProject::Open(contentDir, &contentError);
    if (!project) {
        contentError.file = (contentDir / contentError.file).string();
        return Fail(contentError.ToString());
    }

    DataFolder::SetPersistent(*folder);
    Random::Global().Seed(options.seed);
    if (Trace::Global().enabled()) Event::SetRaiseObserver(&TraceEvent);
    World world;
    EventSystem& events = EventSystem::Current();
    if (script) {
        script->SetElementLocator([&](const std::string& name, Vec2& centre) {
            return events.ElementCenter(name, centre);
        });
        script->SetCallHandler([&](const std::string& target) { return RunCall(world, target); });
        world.SetInputSource(&*script);
    }
    Trace::Global().Write(
        "start",
        {{"seed", options.seed}, {"dataDir", folder->string()}, {"content", contentDir.string()}});
    SceneManager& scenes = SceneManager::Of(world);
    scenes.SetProject(project);
    scenes.LoadSceneNow(0);

    nlohmann::json dumps = nlohmann::json::array();
    auto nextDump = options.dumpAt.begin();
    std::string error;
    // Dumps are taken before a frame, numbered by the frames run so far.
    const auto beforeFrame = [&](int64_t framesRun) {
        if (nextDump == options.dumpAt.end() || *nextDump != framesRun) return true;
        dumps.push_back(DumpWorld(world));
        ++nextDump;
        return WriteDumps(*options.dumpPath, dumps, error);
    };
    int64_t framesRun = 0;
    const WindowRun windowed = RunInWindow(options, frames, world, beforeFrame, framesRun, error);
    if (windowed == WindowRun::Failed) return Fail(error);
    if (windowed == WindowRun::NotOpened) {
        if (!frames) return Fail(kNeedsFrames);
        for (;; ++framesRun) {
            if (!beforeFrame(framesRun)) return Fail(error);
            if (framesRun == *frames) break;
            world.Frame(world.HeadlessDelta());
        }
    }
    StoredSettings::Global().Save();
    Trace::Global().Write("end", {{"frames", framesRun}});
    Trace::Global().Close();
    Event::SetRaiseObserver(nullptr);
    Log::SetSink(nullptr);
    return 0;
}

}  // namespace game
