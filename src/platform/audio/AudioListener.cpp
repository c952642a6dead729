/*
 * Holds one volume shared by the whole process, limited on writing so readers need no check:
 * SetVolume(1.5f) stores, and traces, 1.
 */
#include "platform/audio/AudioListener.h"

#include "platform/math/Mathf.h"
#include "platform/services/Statics.h"
#include "platform/services/Trace.h"

namespace platform {

namespace {
float g_volume = 1;
StaticReset g_reset{[] { g_volume = 1; }};
}  // namespace

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float volume) {
    g_volume = Mathf::Clamp01(volume);
    Trace::Global().WriteLazy("volume", [] { return nlohmann::json{{"volume", g_volume}}; });
}

}  // namespace platform
