/*
 * Checks the wanted clip each frame instead of listening for level changes, and restarts the
 * source only when that clip differs from the current one or playback has stopped.
 */
#include "flow/LevelMusic.h"

#include "flow/LevelPrefabs.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"

namespace game {

using namespace platform;

AssetRef<AudioClip> LevelMusic::wanted() const {
    if (LevelPrefabs* levels = LevelPrefabs::Instance.get()) {
        const ScriptableLevelPrefabs* entry = levels->builtEntry();
        if (entry && entry->music) return entry->music;
    }
    return defaultMusic;
}

void LevelMusic::onFrame() {
    AudioSource* s = source.get();
    if (!s) return;
    AssetRef<AudioClip> next = wanted();
    // With no clip from the entry or the default, the source is left alone, so a loop already
    // playing carries on.
    if (!next) return;
    if (s->isPlaying() && s->clip == next) return;
    s->clip = std::move(next);
    s->loop = true;
    s->Play();
}

SKIPPERHOP_COMPONENT(LevelMusic, "LevelMusic") {
    t.Field("source", &LevelMusic::source).Doc("the audio source that plays the level's loop");
    t.Field("defaultMusic", &LevelMusic::defaultMusic)
        .Doc("the loop of a level whose catalogue entry names no music");
}

}  // namespace game
