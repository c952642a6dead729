#include "game/Program.h"

#include <cstdlib>
#include <iostream>

#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Trace.h"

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

}  // namespace

int RunProgram(const Options& options) {
    using namespace platform;

    const DataFolderResult folder =
        ResolveDataFolder(options.dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder.ok()) return Fail(folder.error);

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
    if (!options.headless) {
        // The window front end is not part of this build yet; the game runs headless.
        Log::Info("no window front end in this build; running headless");
    }
    if (!frames) {
        return Fail("a headless run needs --frames N or an --input timeline with an \"end\" frame");
    }

    Random::Global().Seed(options.seed);
    World world;
    if (script) world.SetInputSource(&*script);
    Trace::Global().Write("start", {{"seed", options.seed}, {"dataDir", folder.path.string()}});
    world.RunFrames(*frames);
    Trace::Global().Write("end", {{"frames", *frames}});
    Trace::Global().Close();
    Log::SetSink(nullptr);
    return 0;
}

}  // namespace game
