#pragma once
// Ogg Vorbis files (the music loops) decoded whole into 16-bit samples by stb_vorbis.

#include "platform/core/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DecodedSound {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Fails, saying why, when the file is missing or is not a Vorbis stream.
Result<DecodedSound> DecodeVorbisFile(const std::string& path);

}  // namespace platform
