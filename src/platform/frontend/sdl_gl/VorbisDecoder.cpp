#include "platform/frontend/sdl_gl/VorbisDecoder.h"

#include <stb/stb_vorbis.h>

#include <cstdlib>
#include <filesystem>

namespace platform {

Result<DecodedSound> DecodeVorbisFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Fail("no such file");
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0 || rate <= 0) {
        std::free(output);
        return Fail("not an Ogg Vorbis stream");
    }
    DecodedSound sound;
    sound.channels = channels;
    sound.rate = rate;
    sound.samples.assign(output, output + static_cast<size_t>(frames) * channels);
    std::free(output);
    return sound;
}

}  // namespace platform
