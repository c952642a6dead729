#include "platform/frontend/sdl_gl/AudioMixer.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ArrivingFiles.h"
#include "platform/content/AssetTypes.h"
#include "platform/frontend/sdl_gl/ClipConverter.h"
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
    // Closing ends the callbacks, which must happen before the voices they read are destroyed.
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
    // Carrying the fraction keeps sound and picture in step over a long run. At 1/144 s a call is
    // owed 306.25 frames: it renders 306 and keeps 0.25, so about every fourth call renders 307.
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
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data header make 36.
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(3);  // IEEE float
    put16(channels);
    put32(static_cast<uint32_t>(spec_.freq));
    // Bytes per second, 44100 * 2 * 4 = 352800 for stereo; the next field is the bytes per frame,
    // 8.
    put32(static_cast<uint32_t>(spec_.freq) * channels * 4);
    put16(static_cast<uint16_t>(channels * 4));
    put16(32);
    out.write("data", 4);
    put32(bytes);
    out.write(reinterpret_cast<const char*>(recorded_.data()), bytes);
    if (!out) return Fail(path + ": the sound cannot be written");
    return Ok();
}

std::shared_ptr<AudioMixer::Clip> AudioMixer::ClipOf(const AudioClip& clip) {
    auto it = clips_.find(clip.path());
    if (it != clips_.end()) return it->second;
    auto made = std::make_shared<Clip>();
    made->path = clip.path();
    made->file = (contentRoot_ / clip.path()).string();
    if (clip.builtin()) {
        made->samples = GenerateTone(clip.shortName(), spec_.freq);
        made->complete = true;
    } else {
        // Music is long and stored compressed: it is converted as it plays.
        made->streamed = IsVorbisFile(clip.path());
        std::error_code ec;
        made->arriving = ArrivingFiles::Expected(clip.path()) &&
                         !std::filesystem::is_regular_file(made->file, ec);
        if (made->arriving) ++arriving_;
    }
    return clips_.emplace(clip.path(), std::move(made)).first->second;
}

// Whether the clip has a converter at work: not once it is done, failed or while its file is
// still on its way.
bool AudioMixer::StartConverting(Clip& clip) {
    if (clip.complete || clip.failed || clip.arriving) return false;
    if (clip.converter) return !clip.converter->done();
    Result<std::unique_ptr<ClipConverter>> opened = ClipConverter::Open(clip.file, spec_.freq);
    if (!opened) {
        Log::Warning("sound '" + clip.path + "' cannot be read: " + opened.error());
        clip.failed = true;
        return false;
    }
    clip.converter = std::move(*opened);
    return true;
}

// A sound effect plays converted whole, so it sounds the same whether or not it was readied.
void AudioMixer::ConvertAll(Clip& clip) {
    if (!StartConverting(clip)) return;
    while (!clip.converter->done()) clip.converter->Convert(kRate, clip.converted);
}

void AudioMixer::Prepare(const AudioClip& clip) {
    const std::shared_ptr<Clip> c = ClipOf(clip);
    if (c->complete || c->streamed || c->queued) return;
    c->queued = true;
    ahead_.push_back(c);
}

// Files the page fetched after the game started, once they are there.
void AudioMixer::CheckArrivals() {
    if (arriving_ == 0) return;
    for (auto& [path, clip] : clips_) {
        std::error_code ec;
        if (!clip->arriving || !std::filesystem::is_regular_file(clip->file, ec)) continue;
        clip->arriving = false;
        --arriving_;
    }
}

// Sound effects not played yet, kPiece samples a frame in all; one still arriving waits.
void AudioMixer::ConvertAhead() {
    size_t budget = kPiece;
    for (auto it = ahead_.begin(); budget > 0 && it != ahead_.end();) {
        Clip& clip = **it;
        if (clip.arriving) {
            ++it;
            continue;
        }
        if (StartConverting(clip)) {
            const size_t before = clip.converted.size();
            clip.converter->Convert(budget, clip.converted);
            budget -= std::min(budget, clip.converted.size() - before);
            if (!clip.converter->done()) continue;
        }
        clip.queued = false;
        it = ahead_.erase(it);
    }
}

// Music keeps kLead ahead of its furthest voice, and gains at least kPiece a frame. A loop that
// waited for its file is converted whole once the file is there, as if first played then.
void AudioMixer::ConvertPlaying() {
    for (auto& [path, clip] : clips_) {
        if (!clip->playing || !StartConverting(*clip)) continue;
        if (!clip->streamed) {
            ConvertAll(*clip);
            continue;
        }
        const size_t have = clip->samples.size() + clip->converted.size();
        const size_t wanted = clip->furthest + kLead;
        clip->converter->Convert(std::max(kPiece, wanted > have ? wanted - have : 0),
                                 clip->converted);
    }
}

void AudioMixer::Update(const std::vector<AudioSource*>& sources) {
    if (!device_ && !recording_) return;
    ++frame_;
    CheckArrivals();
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
        voice.clip = ClipOf(*clip);
        voice.loop = source->loop && !source->lastWasOneShot();
        // A sound heard late is worse than none; a loop waits for its file and starts with it.
        if (voice.clip->arriving && !voice.loop) continue;
        if (voice.clip->streamed) {
            voice.clip->playing = true;
        } else {
            ConvertAll(*voice.clip);
        }
        voice.step = std::clamp(static_cast<double>(source->pitch), 0.05, 8.0);
        voice.volume = std::max(0.0f, source->lastVolume());
        voice.source = KeyOf(*source);
        started.push_back(std::move(voice));
    }
    std::erase_if(sources_, [&](const auto& entry) { return entry.second.seenFrame != frame_; });
    // The converting happens out here; the audio thread waits only for the pieces handed over.
    ConvertPlaying();
    ConvertAhead();

    if (device_) SDL_LockAudioDevice(device_);
    for (auto& [path, clip] : clips_) {
        if (!clip->converted.empty()) {
            // Room for the whole sound at once, rather than moving it as it grows.
            if (clip->samples.empty() && clip->converter)
                clip->samples.reserve(clip->converter->expectedSamples());
            clip->samples.insert(clip->samples.end(), clip->converted.begin(),
                                 clip->converted.end());
            clip->converted.clear();
        }
        if (clip->failed || (clip->converter && clip->converter->done())) {
            clip->complete = true;
            clip->converter.reset();
            clip->converted = {};
        }
        clip->playing = false;
        clip->furthest = 0;
    }
    master_ = std::clamp(AudioListener::volume(), 0.0f, 1.0f);
    for (Voice& v : started) {
        if (v.clip->complete && v.clip->samples.empty()) continue;  // a sound that cannot play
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
    // Where the voices are, for the next frame's converting.
    for (const Voice& v : voices_) {
        v.clip->playing = true;
        v.clip->furthest = std::max(v.clip->furthest, static_cast<size_t>(v.position));
    }
    if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioMixer::Callback(void* self, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(self);
    const int channels = std::max<int>(1, mixer->spec_.channels);
    // Mix() adds to what the buffer holds, so it has to start as silence. A length of 8192 bytes
    // is 1024 stereo frames.
    std::memset(stream, 0, static_cast<size_t>(length));
    mixer->Mix(reinterpret_cast<float*>(stream),
               length / static_cast<int>(sizeof(float)) / channels);
}

void AudioMixer::Mix(float* out, int frames) {
    const int channels = std::max<int>(1, spec_.channels);
    for (Voice& v : voices_) {
        const Clip& clip = *v.clip;
        const std::vector<float>& s = clip.samples;
        const float gain = v.volume * master_;
        for (int i = 0; i < frames; ++i) {
            if (!clip.complete) {
                // Music still converting: the voice waits at the edge of what is there.
                if (static_cast<size_t>(v.position) + 1 >= s.size()) break;
            } else if (v.position >= static_cast<double>(s.size())) {
                if (!v.loop || s.empty()) break;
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
        return v.clip->complete &&
               (v.clip->samples.empty() ||
                (!v.loop && v.position >= static_cast<double>(v.clip->samples.size())));
    });
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
