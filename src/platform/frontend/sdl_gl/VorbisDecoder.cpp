/*
 * Loads a whole Ogg Vorbis file into memory and decodes interleaved 16-bit samples from it on
 * demand through stb_vorbis. A successful Open yields a decoder whose handle is live, which Read
 * relies on and the destructor closes.
 */
#include "platform/frontend/sdl_gl/VorbisDecoder.h"

#include <stb/stb_vorbis.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

bool IsVorbisFile(const std::string& path) {
    // The match is case-sensitive: "loop.ogg" passes, "loop.OGG" does not.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

Result<std::unique_ptr<VorbisDecoder>> VorbisDecoder::Open(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Fail("no such file");
    // Owned from the start, so each early return below frees it; the destructor copes with a
    // handle that was not opened yet.
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder());
    std::ifstream in(path, std::ios::binary);
    decoder->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return Fail("cannot be read");
    if (decoder->file_.size() > static_cast<size_t>(INT_MAX)) return Fail("too large");
    int error = 0;
    decoder->vorbis_ = stb_vorbis_open_memory(
        decoder->file_.data(), static_cast<int>(decoder->file_.size()), &error, nullptr);
    if (!decoder->vorbis_) return Fail("not an Ogg Vorbis stream");
    const stb_vorbis_info info = stb_vorbis_get_info(decoder->vorbis_);
    if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > INT_MAX)
        return Fail("not an Ogg Vorbis stream");
    decoder->channels_ = info.channels;
    decoder->rate_ = static_cast<int>(info.sample_rate);
    decoder->frames_ = stb_vorbis_stream_length_in_samples(decoder->vorbis_);
    return decoder;
}

VorbisDecoder::~VorbisDecoder() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

int VorbisDecoder::Read(int16_t* out, int frames) {
    if (frames <= 0) return 0;
    // The last argument counts shorts, not frames: 1024 stereo frames need room for 2048. The
    // result counts frames again, whatever the channel count.
    return stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out, frames * channels_);
}

}  // namespace platform
