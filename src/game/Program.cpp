#include "game/Program.h"

#include "bot/AutoplayBot.h"
#include "flow/DevShortcuts.h"
#include "flow/LevelPrefabs.h"
#include "flow/SaveSystem.h"
#include "game/CheckContent.h"
#include "game/ContentChecks.h"
#include "game/ContentFolder.h"
#include "game/DesignerRun.h"
#include "game/GameTypes.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentProject.h"
#include "platform/content/FieldEdit.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/content/WorldDump.h"
#include "platform/core/Event.h"
#include "platform/core/Printable.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/Trace.h"
#include "platform/ui/EventSystem.h"

#if SKIPPERHOP_HAS_FRONTEND
#include "platform/frontend/sdl_gl/AudioRecording.h"
#include "platform/frontend/sdl_gl/GameWindow.h"
#endif

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace game {

namespace {

int Fail(const std::string& message) {
    // Messages carry names from files; escaping twice changes nothing, so all are escaped here.
    std::cerr << "skipperhop: " << platform::EscapeControls(message) << "\n";
    return 1;
}

// A player's run in a window (no --headless, --frames or timeline) started from a desktop menu
// has no terminal to read: what stops it from starting is shown in a box too.
[[maybe_unused]] bool PlayerFacing(const Options& options) {
    if (options.headless || options.frames || options.inputPath || isatty(STDERR_FILENO))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int FailToStart(const Options& options, const std::string& message) {
#if SKIPPERHOP_HAS_FRONTEND && !defined(__EMSCRIPTEN__)
    if (PlayerFacing(options)) platform::GameWindow::ShowStartError(message);
#else
    (void)options;
#endif
    return Fail(message);
}

// Content that cannot be played: every mistake of the file at fault, a line each.
int FailOn(const std::vector<platform::ContentError>& mistakes) {
    for (const platform::ContentError& mistake : mistakes) Fail(mistake.ToString());
    return 1;
}

int FailToStart(const Options& options, const std::vector<platform::ContentError>& mistakes) {
#if SKIPPERHOP_HAS_FRONTEND && !defined(__EMSCRIPTEN__)
    std::string shown;
    for (const platform::ContentError& mistake : mistakes)
        shown += (shown.empty() ? "" : "\n") + mistake.ToString();
    if (PlayerFacing(options)) platform::GameWindow::ShowStartError(shown);
#else
    (void)options;
#endif
    return FailOn(mistakes);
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

// Rewritten after each dump, so a run that stops early still leaves the dumps it made.
platform::Status WriteDumps(const std::string& path, const nlohmann::json& dumps) {
    std::ofstream out(path, std::ios::trunc);
    out << nlohmann::json{{"dumps", dumps}}.dump(1) << "\n";
    if (!out) return platform::Fail("cannot write the dump file '" + path + "'");
    return platform::Ok();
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
platform::Status RunCall(platform::World& world, const std::string& target,
                         const nlohmann::json& argument) {
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos) {
        return platform::Fail("expected Type.Method or Object/Path:Type.Method");
    }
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
    if (!component) return platform::Fail("no active " + where);
    if (auto called = platform::CallMethod(*component, method, argument); !called) {
        return platform::Fail(called.error().ToString());
    }
    return platform::Ok();
}

void TraceEvent(const platform::Event& e) {
    platform::Trace::Global().WriteLazy("event", [&] {
        return nlohmann::json{{"name", e.name()}};
    });
}

constexpr const char* kNeedsFrames =
    "a headless run needs --frames N or an --input timeline with an \"end\" frame";

// Plays in a window when one is wanted and a display is there, and returns the frames it ran;
// none when no window was opened, which leaves the run to the headless loop.
platform::Result<std::optional<int64_t>> RunInWindow(
    const Options& options, std::optional<int64_t> frames, platform::World& world,
    const std::function<platform::Status(int64_t)>& beforeFrame) {
    if (options.headless) return std::optional<int64_t>();
#if SKIPPERHOP_HAS_FRONTEND
#ifndef __EMSCRIPTEN__
    // The browser page always has its canvas; a desktop without a display runs headless.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        platform::Log::Info("no display; running headless");
        if (options.screenshotPath)
            platform::Log::Warning("no window, so no screenshot is written");
        if (options.panelLogPath) platform::Log::Warning("no window, so no panel log is written");
        return std::optional<int64_t>();
    }
#endif
    auto window = options.windowSize ? platform::GameWindow::Open(options.windowSize->first,
                                                                  options.windowSize->second)
                                     : platform::GameWindow::Open();
    if (window) {
        platform::WindowedRun run{
            frames,
            options.screenshotPath,
            options.screenshotFrame.value_or(1),
            beforeFrame,
            options.inputPath || options.screenshotPath || options.panelLogPath,
            options.panelLogPath};
        const platform::Result<int64_t> ran = (*window)->Run(world, run);
        if (!ran) return platform::Fail(ran.error());
        return std::optional<int64_t>(*ran);
    }
    // A player waiting for a window is told why none came; a run of counted frames goes on
    // without one.
    if (!frames) return platform::Fail(window.error() + "; without a window, " + kNeedsFrames);
    platform::Log::Info(window.error() + "; running headless");
#else
    (void)frames, (void)world, (void)beforeFrame;
    platform::Log::Info("no window front end in this build; running headless");
#endif
    if (options.screenshotPath) platform::Log::Warning("no window, so no screenshot is written");
    if (options.panelLogPath) platform::Log::Warning("no window, so no panel log is written");
    return std::optional<int64_t>();
}

// What the frames keep reaching. Held on the heap: in the browser the frame loop goes on after
// RunProgram's stack is gone (see GameWindow), so none of it may live there.
struct RunState {
    std::optional<platform::ScriptedInput> script;
    std::optional<platform::World> world;
    std::optional<AutoplayBot> bot;
    std::unique_ptr<LevelReloader> reloader;
#if SKIPPERHOP_HAS_FRONTEND
    std::optional<platform::AudioRecording> recording;
#endif
    nlohmann::json dumps = nlohmann::json::array();
    std::vector<int64_t>::const_iterator nextDump;
};

}  // namespace

int RunProgram(const Options& options) {
    using namespace platform;
    const auto state = std::make_unique<RunState>();

    const Result<std::filesystem::path> folder =
        ResolveDataFolder(options.dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) return FailToStart(options, folder.error());

    if (options.tracePath) {
        if (Status opened = Trace::Global().Open(*options.tracePath); !opened) {
            return Fail(opened.error());
        }
        RouteLogToTrace();
    }

    std::optional<ScriptedInput>& script = state->script;
    if (options.inputPath) {
        Result<ScriptedInput> loaded = ScriptedInput::Load(*options.inputPath);
        if (!loaded) return Fail(loaded.error());
        script = *std::move(loaded);
    }

    std::optional<int64_t> frames = options.frames;
    if (!frames && script) frames = script->endFrame();
    if (!frames && options.headless) return Fail(kNeedsFrames);

    RegisterTypes();
    const std::filesystem::path contentDir = ContentFolderFor(options.contentDir);
    auto project = ContentProject::Open(contentDir);
    if (!project) return FailToStart(options, EveryMistakeOf(contentDir, project.error()));
    if (auto checked = CheckGameContent(**project); !checked) {
        ContentError error = checked.error();
        error.file = (contentDir / error.file).string();
        return FailToStart(options, error.ToString());
    }

    std::optional<LevelFile> levelFile;
    AssetRef<ScriptableLevelPrefabs> levelFileEntry;
    if (options.levelFile) {
        Result<LevelFile> found = FindLevelFile(contentDir, *options.levelFile);
        if (!found) return Fail(found.error());
        levelFile = *found;
        auto entry = ReadLevelFile((*project)->assets(), *levelFile);
        if (!entry) {
            const bool outside = entry.error().file == levelFile->name && !levelFile->inContent;
            return FailOn(EveryMistakeOf(contentDir, entry.error(),
                                         outside ? levelFile->disk : std::filesystem::path()));
        }
        levelFileEntry = *entry;
    }
    // A designer's run leaves the saved progress alone unless told where to keep it.
    if (options.level || options.levelFile) {
        if (options.dataDir) {
            if (options.level) SaveSystem::StartOnLevel(static_cast<int32_t>(*options.level));
        } else {
            PlayerData start;
            start.level = static_cast<int32_t>(options.level.value_or(1));
            start.tutorialPlayed = true;
            SaveSystem::KeepInMemory(start);
        }
    }
    if (options.watch) {
        auto reloader = LevelReloader::Open(contentDir, *project, levelFile);
        if (!reloader) return Fail(reloader.error());
        state->reloader = *std::move(reloader);
    }

    DataFolder::SetPersistent(*folder);
    // A player's run has no win and lose keys; a timeline may press them unless it plays as a
    // player.
    SetDevShortcutsEnabled(options.dev || (script && script->devKeys()));
    // A second game on this folder plays on but saves nothing (it says so once).
    DataFolder::Persistent().LockForThisRun();
    Random::Global().Seed(options.seed);
    if (Trace::Global().enabled()) Event::SetRaiseObserver(&TraceEvent);
    World& world = state->world.emplace();
    InstallEngineSystems(world);
    EventSystem& events = EventSystem::Current();
    std::optional<AutoplayBot>& bot = state->bot;
    if (options.autoplay) {
        bot.emplace(BotSettings{options.goal, 0, options.seed});
        // Each record is read once, as its level ends (the trace line below); keeping any would
        // only hold more memory the longer the bot plays.
        bot->SetRecordsKept(0);
        bot->SetOnLevelDone([](const LevelRecord& r) {
            Trace::Global().Write("botLevel", {{"level", r.level},
                                               {"template", r.levelTemplate},
                                               {"finished", r.finished},
                                               {"won", r.won},
                                               {"seconds", r.seconds},
                                               {"stack", r.finalStack},
                                               {"multiplier", r.multiplier},
                                               {"coins", r.coins}});
        });
        world.SetInputSource(&*bot);
    }
    if (script) {
        script->SetElementLocator([&events](const std::string& name, Vec2& centre) {
            return events.ElementCenter(name, centre);
        });
        script->SetCallHandler([&world](const std::string& target, const nlohmann::json& argument) {
            return RunCall(world, target, argument);
        });
        world.SetInputSource(&*script);
    }
    Trace::Global().Write(
        "start",
        {{"seed", options.seed}, {"dataDir", folder->string()}, {"content", contentDir.string()}});
    SceneManager& scenes = SceneManager::Of(world);
    scenes.SetProject(*project);
    scenes.LoadSceneNow(0);
    if (levelFileEntry) {
        LevelPrefabs* catalogue = LevelPrefabs::Instance.get();
        if (!catalogue) return Fail("--level-file: the first scene has no LevelPrefabs to play it");
        catalogue->PlayOnly(levelFileEntry);
    }

    state->nextDump = options.dumpAt.begin();
    // Dumps are taken before a frame, numbered by the frames run so far.
#if SKIPPERHOP_HAS_FRONTEND
    std::optional<AudioRecording>& recording = state->recording;
    if (options.audioOutPath) recording.emplace(contentDir);
#endif
    // Reaches nothing on this stack but through the state (and the options, which the caller
    // keeps): in the browser it runs long after RunProgram has unwound.
    const auto beforeFrame = [run = state.get(), &options](int64_t framesRun) -> Status {
        if (run->script && run->script->failure()) return platform::Fail(*run->script->failure());
        World& world = *run->world;
        if (run->reloader) run->reloader->Poll(world);
#if SKIPPERHOP_HAS_FRONTEND
        // The sound of the frame just run; a replay's frames are all the headless length.
        if (run->recording && framesRun > 0) run->recording->Frame(world, world.HeadlessDelta());
#endif
        if (run->nextDump == options.dumpAt.end() || *run->nextDump != framesRun) return Ok();
        run->dumps.push_back(DumpWorld(world));
        ++run->nextDump;
        return WriteDumps(*options.dumpPath, run->dumps);
    };
    const Result<std::optional<int64_t>> windowed =
        RunInWindow(options, frames, world, beforeFrame);
    if (!windowed) return FailToStart(options, windowed.error());
    int64_t framesRun = windowed->value_or(0);
    if (!*windowed) {
        if (!frames) return Fail(kNeedsFrames);
        for (;; ++framesRun) {
            if (Status dumped = beforeFrame(framesRun); !dumped) return Fail(dumped.error());
            if (framesRun == *frames || world.quitRequested()) break;
            world.Frame(world.HeadlessDelta());
        }
    }
#if SKIPPERHOP_HAS_FRONTEND
    if (recording) {
        if (Status written = recording->Write(*options.audioOutPath); !written)
            return Fail(written.error());
    }
#else
    if (options.audioOutPath) Log::Warning("no sound front end in this build; no sound is written");
#endif
    StoredSettings::Global().Save();
    Trace::Global().Write("end", {{"frames", framesRun}});
    Trace::Global().Close();
    Event::SetRaiseObserver(nullptr);
    Log::SetSink(nullptr);
    SaveSystem::UseSaveFile();
    return 0;
}

}  // namespace game
