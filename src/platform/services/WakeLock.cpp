/*
 * Keeps one process-wide held flag and passes a change of it to the trace first and then to the
 * output, where one is set.
 */
#include "platform/services/WakeLock.h"

#include "platform/services/Statics.h"
#include "platform/services/Trace.h"

namespace platform {

namespace {
bool g_wakeHeld = false;
WakeLock::Output g_wakeOutput = nullptr;
StaticReset g_wakeReset{[] { WakeLock::Reset(); }};
}  // namespace

void WakeLock::SetOutput(Output output) {
    g_wakeOutput = output;
}

void WakeLock::Hold(bool held) {
    // Repeating the same value is cheap and silent: only a change is traced and sent.
    if (held == g_wakeHeld) return;
    g_wakeHeld = held;
    Trace::Global().WriteLazy("wakeLock", [&] { return nlohmann::json{{"held", held}}; });
    if (g_wakeOutput) g_wakeOutput(held);
}

bool WakeLock::held() {
    return g_wakeHeld;
}

void WakeLock::Reset() {
    if (g_wakeHeld && g_wakeOutput) g_wakeOutput(false);
    g_wakeHeld = false;
}

}  // namespace platform
