/*
 * Turns a sound file into mono float samples at a requested rate, in portions whose size the
 * caller chooses. Open picks the source, a Vorbis decoder or a WAV held whole in memory, and sets
 * up the SDL stream that mixes down and resamples it. Convert drains that stream and calls Feed
 * whenever it runs dry, until the source has ended and the stream has given its share. The source
 * is released then, the stream only with the object.
 */
#include "platform/frontend/sdl_gl/ClipConverter.h"

#include "platform/frontend/sdl_gl/VorbisDecoder.h"

#include <algorithm>

namespace platform {

namespace {

// Sample frames fed to the stream at a time.
constexpr int kPieceFrames = 1024;
// The resampler looks this many frames past the end of the sound (more when it lowers the rate).
constexpr int kResamplerReach = 512;

}  // namespace

// The object exists before anything can fail, so an early return leaves its destructor to free
// whatever was acquired.
Result<std::unique_ptr<ClipConverter>> ClipConverter::Open(const std::string& path, int rate) {
    std::unique_ptr<ClipConverter> converter(new ClipConverter());
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;
    size_t frames = 0;
    if (IsVorbisFile(path)) {
        Result<std::unique_ptr<VorbisDecoder>> decoder = VorbisDecoder::Open(path);
        if (!decoder) return Fail(decoder.error());
        converter->vorbis_ = std::move(*decoder);
        channels = converter->vorbis_->channels();
        converter->from_ = converter->vorbis_->rate();
        frames = converter->vorbis_->frames();
    } else {
        SDL_AudioSpec spec{};
        if (!SDL_LoadWAV(path.c_str(), &spec, &converter->wav_, &converter->wavLength_))
            return Fail(SDL_GetError());
        format = spec.format;
        channels = spec.channels;
        converter->from_ = spec.freq;
    }
    // The channel count must fit the Uint8 passed to SDL, and both values end up as divisors:
    // channels through frameBytes_, from_ in the sample counts.
    if (channels <= 0 || channels > 255 || converter->from_ <= 0)
        return Fail("cannot be converted");
    converter->frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<Uint32>(channels);
    if (converter->wav_) frames = converter->wavLength_ / converter->frameBytes_;
    converter->rate_ = rate;
    converter->stream_ = SDL_NewAudioStream(format, static_cast<Uint8>(channels), converter->from_,
                                            AUDIO_F32SYS, 1, rate);
    if (!converter->stream_)
        return Fail(std::string("cannot be converted (") + SDL_GetError() + ")");
    converter->piece_.resize(static_cast<size_t>(kPieceFrames) * converter->frameBytes_);
    converter->expected_ =
        static_cast<size_t>(static_cast<double>(frames) * rate / converter->from_);
    return converter;
}

ClipConverter::~ClipConverter() {
    if (stream_) SDL_FreeAudioStream(stream_);
    if (wav_) SDL_FreeWAV(wav_);
}

void ClipConverter::Feed() {
    int frames = 0;
    if (vorbis_) {
        frames = vorbis_->Read(reinterpret_cast<int16_t*>(piece_.data()), kPieceFrames);
    } else {
        // Only whole frames are taken: with 4-byte frames, 10 bytes left give 2 frames, and the
        // last 2 bytes then count as 0 frames, which ends the sound.
        frames =
            static_cast<int>(std::min<Uint32>((wavLength_ - wavRead_) / frameBytes_, kPieceFrames));
        std::copy_n(wav_ + wavRead_, static_cast<size_t>(frames) * frameBytes_, piece_.data());
        wavRead_ += static_cast<Uint32>(frames) * frameBytes_;
    }
    if (frames <= 0) {
        // SDL's own flush drops the resampler's last stretch when the sound ends on a piece's
        // edge; silence fed after the end brings it out, and the count below cuts the rest.
        const int reach = kResamplerReach * std::max(1, (from_ + rate_ - 1) / rate_);
        std::fill(piece_.begin(), piece_.end(), Uint8{0});
        // From 48000 to 44100 Hz the ratio rounds up to 2, so reach is 1024 and 2048 extra frames
        // go in as two pieces. They stay out of framesIn_, so they do not raise the limit in
        // Convert.
        for (int left = 2 * reach; left > 0; left -= kPieceFrames)
            SDL_AudioStreamPut(stream_, piece_.data(),
                               static_cast<int>(std::min(left, kPieceFrames) * frameBytes_));
        fed_ = true;
        return;
    }
    framesIn_ += static_cast<uint64_t>(frames);
    if (SDL_AudioStreamPut(stream_, piece_.data(), static_cast<int>(frames * frameBytes_)) != 0)
        fed_ = true;  // the stream failed; what it gave is kept
}

void ClipConverter::Convert(size_t samples, std::vector<float>& out) {
    const size_t goal = out.size() + samples;
    while (out.size() < goal && !done_) {
        // Once the sound is all in, as many samples as converting it whole gives.
        const uint64_t limit =
            fed_ ? framesIn_ * static_cast<uint64_t>(rate_) / static_cast<uint64_t>(from_)
                 : UINT64_MAX;
        const int available = SDL_AudioStreamAvailable(stream_);
        // Takes the least of what is asked for, what the limit leaves and what the stream holds.
        // 1000 frames at 22050 Hz allow 2000 samples at 44100 Hz, so after 1900 at most 100 more
        // are taken. The inner min keeps the subtraction from wrapping.
        const size_t take = static_cast<size_t>(
            std::min<uint64_t>({goal - out.size(), limit - std::min(limit, samplesOut_),
                                static_cast<uint64_t>(std::max(0, available)) / sizeof(float)}));
        if (take > 0) {
            const size_t at = out.size();
            out.resize(at + take);
            const int got = SDL_AudioStreamGet(stream_, out.data() + at,
                                               static_cast<int>(take * sizeof(float)));
            const size_t gotSamples = static_cast<size_t>(std::max(0, got)) / sizeof(float);
            out.resize(at + gotSamples);
            samplesOut_ += gotSamples;
            // An error or empty read changes nothing for the next pass, so going on could loop
            // forever.
            if (gotSamples == 0) done_ = true;
        } else if (fed_) {
            done_ = true;
        } else {
            Feed();
        }
    }
    // wav_ is cleared so that the destructor does not free it again; later calls skip the loop and
    // append nothing.
    if (done_) {
        if (wav_) SDL_FreeWAV(wav_);
        wav_ = nullptr;
        vorbis_.reset();
    }
}

}  // namespace platform
