#pragma once
// Ogg Vorbis files (the music loops) decoded by stb_vorbis a piece at a time, so a track is
// decoded over the frames it plays in rather than in one go.

#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace platform {

// Whether a path names an Ogg Vorbis file, by its extension.
bool IsVorbisFile(const std::string& path);

class VorbisDecoder {
  public:
    // Fails, saying why, when the file is missing or is not a Vorbis stream.
    static Result<std::unique_ptr<VorbisDecoder>> Open(const std::string& path);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // The stream's length in sample frames, as its last page tells it.
    size_t frames() const { return frames_; }
    // Decodes up to frames sample frames (16-bit, interleaved) into out; fewer only at the end
    // of the stream, 0 past it.
    int Read(int16_t* out, int frames);

  private:
    VorbisDecoder() = default;
    std::vector<unsigned char> file_;  // stb_vorbis reads from it for as long as it decodes
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    size_t frames_ = 0;
};

}  // namespace platform
