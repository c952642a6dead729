#include "platform/frontend/sdl_gl/AudioMixer.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetTypes.h"
#include "platform/frontend/sdl_gl/ToneGenerator.h"
#include "platform/frontend/sdl_gl/VorbisDecoder.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace platform {

namespace {

uint64_t KeyOf(const AudioSource& s) {
    return (static_cast<uint64_t>(s.id().index) << 32) | s.id().generation;
}

// ALSA prints its own lines to stderr for every device SDL probes and cannot open (a machine
// with no sound card gives several); the one warning below says all a player needs. SDL loads
// the same libasound, so a quiet handler set here holds for its probes too.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void IgnoreAlsaLine(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaLine);
#endif
}

}  // namespace

AudioMixer::~AudioMixer() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::Open() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio output (") + SDL_GetError() + "); playing silent");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    if (!device_) {
        Log::Warning(std::string("cannot open the audio device (") + SDL_GetError() +
                     "); playing silent");
        return false;
    }
    voices_.reserve(kMaxVoices);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::OpenRecording() {
    spec_ = SDL_AudioSpec{};
    spec_.freq = kRate;
    spec_.format = AUDIO_F32SYS;
    spec_.channels = 2;
    voices_.reserve(kMaxVoices);
    recording_ = true;
}

void AudioMixer::Record(double seconds) {
    if (!recording_) return;
    owedFrames_ += seconds * spec_.freq;
    const auto frames = static_cast<int>(owedFrames_);
    owedFrames_ -= frames;
    if (frames <= 0) return;
    const size_t start = recorded_.size();
    recorded_.resize(start + static_cast<size_t>(frames) * spec_.channels, 0.0f);
    Mix(recorded_.data() + start, frames);
}

Status AudioMixer::WriteWav(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(recorded_.size() * sizeof(float));
    const auto channels = static_cast<uint16_t>(spec_.channels);
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(3);  // IEEE float
    put16(channels);
    put32(static_cast<uint32_t>(spec_.freq));
    put32(static_cast<uint32_t>(spec_.freq) * channels * 4);
    put16(static_cast<uint16_t>(channels * 4));
    put16(32);
    out.write("data", 4);
    put32(bytes);
    out.write(reinterpret_cast<const char*>(recorded_.data()), bytes);
    if (!out) return Fail(path + ": the sound cannot be written");
    return Ok();
}

namespace {

// Sound in any of SDL's formats as mono float samples at rate; empty when SDL cannot convert it.
std::vector<float> ToMixFormat(const SDL_AudioSpec& from, const Uint8* data, Uint32 length,
                               int rate) {
    std::vector<float> out;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, AUDIO_F32SYS, 1, rate) < 0)
        return out;
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return out;
    out.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return out;
}

bool IsVorbis(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

}  // namespace

std::shared_ptr<const AudioMixer::Samples> AudioMixer::Load(const AudioClip& clip) {
    auto it = clips_.find(clip.path());
    if (it != clips_.end()) return it->second;
    auto samples = std::make_shared<Samples>();
    const std::string file = (contentRoot_ / clip.path()).string();
    if (clip.builtin()) {
        *samples = GenerateTone(clip.shortName(), spec_.freq);
    } else if (IsVorbis(clip.path())) {
        // Music is stored compressed and decoded whole the first time it plays.
        Result<DecodedSound> decoded = DecodeVorbisFile(file);
        if (!decoded) {
            Log::Warning("sound '" + clip.path() + "' cannot be read: " + decoded.error());
        } else {
            SDL_AudioSpec from{};
            from.format = AUDIO_S16SYS;
            from.channels = static_cast<Uint8>(decoded->channels);
            from.freq = decoded->rate;
            *samples = ToMixFormat(from, reinterpret_cast<const Uint8*>(decoded->samples.data()),
                                   static_cast<Uint32>(decoded->samples.size() * sizeof(int16_t)),
                                   spec_.freq);
            if (samples->empty()) Log::Warning("sound '" + clip.path() + "' cannot be converted");
        }
    } else {
        SDL_AudioSpec wav{};
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.c_str(), &wav, &data, &length)) {
            Log::Warning("sound '" + clip.path() + "' cannot be read: " + SDL_GetError());
        } else {
            *samples = ToMixFormat(wav, data, length, spec_.freq);
            if (samples->empty()) Log::Warning("sound '" + clip.path() + "' cannot be converted");
            SDL_FreeWAV(data);
        }
    }
    return clips_.emplace(clip.path(), std::move(samples)).first->second;
}

void AudioMixer::Update(const std::vector<AudioSource*>& sources) {
    if (!device_ && !recording_) return;
    ++frame_;
    std::vector<Voice> started;
    for (const AudioSource* source : sources) {
        // A source first seen now is new, so every play it counts is new too.
        SourceState& state = sources_[KeyOf(*source)];
        state.seenFrame = frame_;
        if (source->playCount() == state.playCount) continue;
        state.playCount = source->playCount();
        const AudioClip* clip = source->lastClip().get();
        if (!clip) continue;
        Voice voice;
        voice.samples = Load(*clip);
        voice.step = std::clamp(static_cast<double>(source->pitch), 0.05, 8.0);
        voice.volume = std::max(0.0f, source->lastVolume());
        voice.loop = source->loop && !source->lastWasOneShot();
        voice.source = KeyOf(*source);
        if (!voice.samples->empty()) started.push_back(std::move(voice));
    }
    std::erase_if(sources_, [&](const auto& entry) { return entry.second.seenFrame != frame_; });

    if (device_) SDL_LockAudioDevice(device_);
    master_ = std::clamp(AudioListener::volume(), 0.0f, 1.0f);
    for (Voice& v : started) {
        // Restarting a looping source replaces its voice rather than layering a second loop.
        if (v.loop)
            std::erase_if(voices_,
                          [&](const Voice& old) { return old.loop && old.source == v.source; });
        if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
        voices_.push_back(std::move(v));
    }
    // A loop ends when its source stops or goes away.
    std::erase_if(voices_, [&](const Voice& v) {
        if (!v.loop) return false;
        const auto it = sources_.find(v.source);
        if (it == sources_.end()) return true;
        for (const AudioSource* s : sources) {
            if (KeyOf(*s) == v.source) return !s->isPlaying() || !s->isActiveAndEnabled();
        }
        return true;
    });
    if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioMixer::Callback(void* self, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(self);
    const int channels = std::max<int>(1, mixer->spec_.channels);
    std::memset(stream, 0, static_cast<size_t>(length));
    mixer->Mix(reinterpret_cast<float*>(stream),
               length / static_cast<int>(sizeof(float)) / channels);
}

void AudioMixer::Mix(float* out, int frames) {
    const int channels = std::max<int>(1, spec_.channels);
    for (Voice& v : voices_) {
        const Samples& s = *v.samples;
        const float gain = v.volume * master_;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(s.size())) {
                if (!v.loop) break;
                v.position -= static_cast<double>(s.size());
            }
            const size_t k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(k));
            const float next = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
            const float sample = (s[k] + (next - s[k]) * frac) * gain;
            for (int c = 0; c < channels; ++c) out[i * channels + c] += sample;
            v.position += v.step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.samples->size());
    });
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
