#pragma once
// SDL audio output: each frame, every audio source whose play count grew starts a voice of
// the clip it played (a WAV or Ogg Vorbis file from the content folder, or a generated tone for
// "builtin/..."), at the source's volume and pitch; the master volume scales the mix. Sound
// files are converted to the mix's format a piece a frame, so none stalls a frame: sound effects
// ahead of their first play, music while it plays. A file still on its way (ArrivingFiles) is
// converted once it is there; music played before then starts when it arrives.

#include "platform/core/Result.h"

#include <SDL.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class AudioClip;
class AudioSource;
class ClipConverter;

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
    // Readies a clip before it is first played (music excepted: it is converted as it plays).
    void Prepare(const AudioClip& clip);
    void Update(const std::vector<AudioSource*>& sources);
    // Renders seconds of the mix onto the recording (stereo, interleaved).
    void Record(double seconds);
    // The recording as a 32-bit float WAV file.
    Status WriteWav(const std::string& path) const;

    static constexpr int kRate = 44100;

    static constexpr size_t kMaxVoices = 32;
    // Samples converted a frame: ahead of first plays, and at least for each playing music.
    static constexpr size_t kPiece = 4096;
    // How far the music is converted ahead of where it plays.
    static constexpr size_t kLead = kRate / 4;

  private:
    // A clip's sound as mono samples at the device's rate.
    struct Clip {
        std::string path;  // in the content folder, for warnings
        std::string file;
        bool streamed = false;  // music: converted while it plays rather than ahead
        bool arriving = false;  // its file is not there yet
        bool queued = false;    // waits in ahead_ for its turn
        bool failed = false;    // its file cannot be read; it plays as silence
        std::unique_ptr<ClipConverter> converter;  // until complete
        std::vector<float> converted;              // this frame's piece, not yet in samples
        // Where its voices were at the last update, for how far ahead to convert.
        bool playing = false;
        size_t furthest = 0;
        // Shared with the audio thread; guarded by SDL_LockAudioDevice.
        std::vector<float> samples;
        bool complete = false;
    };
    struct Voice {
        std::shared_ptr<Clip> clip;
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
    std::shared_ptr<Clip> ClipOf(const AudioClip& clip);
    bool StartConverting(Clip& clip);
    void ConvertAll(Clip& clip);
    void ConvertAhead();
    void ConvertPlaying();
    void CheckArrivals();

    std::filesystem::path contentRoot_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::map<std::string, std::shared_ptr<Clip>> clips_;
    std::deque<std::shared_ptr<Clip>> ahead_;  // to be converted before they are first played
    size_t arriving_ = 0;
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
