#pragma once
// SDL audio output: each frame, every audio source whose play count grew starts a voice of
// the clip it played (a WAV file from the content folder, or a generated tone for
// "builtin/..."), at the source's volume and pitch; the master volume scales the mix.

#include "platform/core/Result.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class AudioClip;
class AudioSource;

class AudioMixer {
  public:
    explicit AudioMixer(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {}
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the output; without one the game runs silent (a warning says why).
    bool Open();
    // Mixes into memory instead of a device: Record() then renders the sound of each frame.
    void OpenRecording();
    void Update(const std::vector<AudioSource*>& sources);
    // Renders seconds of the mix onto the recording (stereo, interleaved).
    void Record(double seconds);
    // The recording as a 32-bit float WAV file.
    Status WriteWav(const std::string& path) const;

    static constexpr int kRate = 44100;

    static constexpr size_t kMaxVoices = 32;

  private:
    using Samples = std::vector<float>;  // mono at the device's rate
    struct Voice {
        std::shared_ptr<const Samples> samples;
        double position = 0;
        double step = 1;
        float volume = 1;
        bool loop = false;
        uint64_t source = 0;
    };
    struct SourceState {
        int32_t playCount = 0;
        uint64_t seenFrame = 0;
    };

    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int frames);
    std::shared_ptr<const Samples> Load(const AudioClip& clip);

    std::filesystem::path contentRoot_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::map<std::string, std::shared_ptr<const Samples>> clips_;
    std::unordered_map<uint64_t, SourceState> sources_;
    uint64_t frame_ = 0;
    // Shared with the audio thread; guarded by SDL_LockAudioDevice.
    std::vector<Voice> voices_;
    float master_ = 1;
    bool recording_ = false;
    double owedFrames_ = 0;  // the fraction of a sample frame the last Record() left over
    std::vector<float> recorded_;
};

}  // namespace platform
