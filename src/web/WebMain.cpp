// skipperhop in the browser: the page passes the command line (the content is packed at
// /content, the saves live in an IndexedDB-backed /data) and the frame loop belongs to the
// browser from the first frame on. A phone's vibration and screen wake lock are the page's, and
// so is the package of content that comes after the menu's first frame.

#include "game/CommandLine.h"
#include "game/Program.h"
#include "platform/content/ArrivingFiles.h"
#include "platform/services/Haptics.h"
#include "platform/services/WakeLock.h"

#include <emscripten.h>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace {

// Where the browser has no vibration (desktops, some phones) nothing is felt and nothing fails.
// clang-format off
EM_JS(void, VibratePattern, (const int* pattern, int count), {
    if (typeof navigator.vibrate != "function") return;
    try {
        navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
    } catch (error) {
    }
});

// The page holds the wake lock, and takes it again when it comes back into sight.
EM_JS(void, HoldScreenAwake, (int held), {
    if (Module.holdScreenAwake) Module.holdScreenAwake(held != 0);
});
// clang-format on

void Vibrate(platform::HapticPreset preset) {
    const std::span<const int> pattern = platform::HapticPattern(preset);
    VibratePattern(pattern.data(), static_cast<int>(pattern.size()));
}

void KeepAwake(bool held) {
    HoldScreenAwake(held ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const platform::Result<game::Options> options = game::ParseCommandLine(args);
    if (!options) {
        std::cerr << "skipperhop: " << options.error() << "\n";
        return 2;
    }
    platform::Haptics::SetOutput(&Vibrate);
    platform::WakeLock::SetOutput(&KeepAwake);
    // The page fetches these once the menu is on screen (index.html).
    platform::ArrivingFiles::Expect(SKIPPERHOP_WEB_LATER_CONTENT);
    // Outlives main: the browser's frame loop keeps reading it after main has unwound.
    const auto* kept = new game::Options(*options);
    return game::RunProgram(*kept);
}
