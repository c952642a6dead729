#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"

#include "platform/core/GameObject.h"
#include "platform/services/Trace.h"

namespace platform {

void AudioSource::onActivate() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    playing_ = true;
    Record(clip.get(), volume);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    Record(oneShot.get(), volume * volumeScale);
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::Record(const AudioClip* played, float playedVolume) {
    ++playCount_;
    Trace::Global().WriteLazy("sound", [&] {
        return nlohmann::json{{"source", gameObject().Path()},
                              {"clip", played ? played->path() : ""},
                              {"pitch", pitch},
                              {"volume", playedVolume}};
    });
}

SKIPPERHOP_COMPONENT(AudioSource, "AudioSource") {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Callable("Play", &AudioSource::Play);
    t.Callable("Stop", &AudioSource::Stop);
}

}  // namespace platform
