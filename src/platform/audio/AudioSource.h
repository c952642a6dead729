#pragma once
// A sound player on an object. Headless it keeps its state (what plays, how often, at which
// pitch) and records each start in the trace; the front end mixes it.

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace platform {

class AudioSource final : public Component {
  public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    void onCreate() override;
    void onActivate() override;
    void onDestroy() override;
    // Starts the clip from its beginning (restarting it when it already plays).
    void Play();
    // Plays a clip once on top of whatever plays.
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const { return playing_; }
    int32_t playCount() const { return playCount_; }
    // What the latest start played, for the front end's mixer (a one-shot never loops).
    const AssetRef<AudioClip>& lastClip() const { return lastClip_; }
    float lastVolume() const { return lastVolume_; }
    bool lastWasOneShot() const { return lastWasOneShot_; }

  private:
    void Record(const AssetRef<AudioClip>& played, float playedVolume, bool oneShot);
    bool playing_ = false;
    int32_t playCount_ = 0;
    AssetRef<AudioClip> lastClip_;
    float lastVolume_ = 0;
    bool lastWasOneShot_ = false;
};

}  // namespace platform
