#pragma once
// A sound player on an object. Headless it keeps its state (what plays, how often, at which
// pitch) and records each start in the trace; the front end mixes it.

#include <cstdint>

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource final : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    void onActivate() override;
    // Starts the clip from its beginning (restarting it when it already plays).
    void Play();
    // Plays a clip once on top of whatever plays.
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const { return playing_; }
    int32_t playCount() const { return playCount_; }

private:
    void Record(const AudioClip* played, float playedVolume);
    bool playing_ = false;
    int32_t playCount_ = 0;
};

}  // namespace platform
