/*
 * Turns play requests into state and trace entries; no sound is mixed here. A source is in its
 * world's output list from creation to destruction, and both kinds of start go through Record,
 * which overwrites what the last one left.
 */
#include "platform/audio/AudioSource.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/OutputLists.h"
#include "platform/services/Trace.h"

namespace platform {

void AudioSource::onCreate() {
    OutputLists::Of(gameObject().world()).sources.Join(*this);
}

void AudioSource::onActivate() {
    // Runs on each activation, so hiding and showing the object starts the clip again.
    if (playOnAwake) Play();
}

void AudioSource::onDestroy() {
    OutputLists::Of(gameObject().world()).sources.Leave(*this);
}

void AudioSource::Play() {
    // Stays true until Stop, as nothing in this class notices the clip's end.
    playing_ = true;
    Record(clip, volume, false);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    // The source's own volume scales the one-shot: 0.5 with a volumeScale of 0.5 records 0.25.
    // playing_ is left as it was.
    Record(oneShot, volume * volumeScale, true);
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::Record(const AssetRef<AudioClip>& played, float playedVolume, bool oneShot) {
    // Counts a start even without a clip, which is traced with an empty path.
    ++playCount_;
    lastClip_ = played;
    lastVolume_ = playedVolume;
    lastWasOneShot_ = oneShot;
    Trace::Global().WriteLazy("sound", [&] {
        return nlohmann::json{{"source", gameObject().Path()},
                              {"clip", played ? played->path() : ""},
                              {"pitch", pitch},
                              {"volume", playedVolume}};
    });
}

SKIPPERHOP_COMPONENT(AudioSource, "AudioSource") {
    t.Field("clip", &AudioSource::clip).Doc("the sound it plays");
    t.Field("volume", &AudioSource::volume)
        .Doc("loudness, 0 (silent) to 1 (as recorded)")
        .InRange(0, 1);
    t.Field("pitch", &AudioSource::pitch).Doc("playback speed and pitch, 1 as recorded").Above(0);
    t.Field("loop", &AudioSource::loop)
        .Doc("play the clip again from its start when it ends, until stopped");
    t.Field("playOnAwake", &AudioSource::playOnAwake)
        .Doc("start playing as soon as the object comes into play");
    t.Callable("Play", &AudioSource::Play);
    t.Callable("Stop", &AudioSource::Stop);
}

}  // namespace platform
