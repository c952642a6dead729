#pragma once
// A sound file turned into the mixer's samples (mono floats at the mix rate) a piece at a time:
// WAV files through SDL's loader, Ogg Vorbis files through stb_vorbis, both resampled by an SDL
// audio stream. Fed in pieces, the stream gives the samples converting the sound whole gives,
// so a sound converted over several frames (ahead of its first play, or while it plays) sounds
// just as one converted at once.

#include "platform/core/Result.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class VorbisDecoder;

class ClipConverter {
  public:
    // Fails, saying why, when the file cannot be read or converted.
    static Result<std::unique_ptr<ClipConverter>> Open(const std::string& path, int rate);
    ~ClipConverter();
    ClipConverter(const ClipConverter&) = delete;
    ClipConverter& operator=(const ClipConverter&) = delete;

    // Appends the next samples to out: samples of them, fewer only at the end of the sound.
    void Convert(size_t samples, std::vector<float>& out);
    bool done() const { return done_; }
    // About how many samples the whole sound gives, for reserving room.
    size_t expectedSamples() const { return expected_; }

  private:
    ClipConverter() = default;
    // Puts the next piece of the file into the stream, then the silence after its end.
    void Feed();

    SDL_AudioStream* stream_ = nullptr;
    std::unique_ptr<VorbisDecoder> vorbis_;
    Uint8* wav_ = nullptr;  // SDL_LoadWAV's buffer
    Uint32 wavLength_ = 0;
    Uint32 wavRead_ = 0;
    Uint32 frameBytes_ = 1;
    int rate_ = 0;  // from and to
    int from_ = 0;
    std::vector<Uint8> piece_;
    uint64_t framesIn_ = 0;    // of the sound, not counting the silence after it
    uint64_t samplesOut_ = 0;  // handed out so far
    size_t expected_ = 0;
    bool fed_ = false;  // the whole sound is in the stream
    bool done_ = false;
};

}  // namespace platform
