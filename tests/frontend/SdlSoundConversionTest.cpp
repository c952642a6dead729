// Sound converted a piece at a time sounds as sound converted whole, whether it is readied ahead,
// converted as it plays, or arrives after the game has started.

#define STB_VORBIS_HEADER_ONLY
#include "platform/audio/AudioSource.h"
#include "platform/content/ArrivingFiles.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/AssetTypes.h"
#include "platform/frontend/sdl_gl/AudioMixer.h"
#include "platform/frontend/sdl_gl/ClipConverter.h"
#include "support/RecordedSound.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_vorbis.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;
using testing_support::TempFolder;

namespace {

constexpr double kTau = 6.283185307179586;

// A mono 16-bit WAV file of frames samples at rate: a tone with a little of everything in it.
void WriteWav(const std::string& path, int frames, int rate) {
    std::ofstream out(path, std::ios::binary);
    const auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(frames * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. With 300 frames, bytes is 600 and this writes 636.
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);
    put32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel of 2-byte samples, so twice the rate.
    put32(static_cast<uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double v = 0.5 * std::sin(kTau * 440 * t) + 0.2 * std::sin(kTau * 3150 * t);
        // The two tones add up to at most 0.7, so a sample stays within 21000 and fits 16 bits.
        // Going through int16_t first keeps the sign of negative samples in the bits written.
        put16(static_cast<uint16_t>(static_cast<int16_t>(v * 30000)));
    }
}

// The sound converted whole by SDL, as the mixer once did at a clip's first play.
std::vector<float> ConvertedWhole(SDL_AudioFormat format, int channels, int rate, const void* data,
                                  size_t bytes) {
    // The output is mono float at the mixer's rate, the form in which the converter's pieces are
    // compared with it.
    SDL_AudioCVT cvt;
    EXPECT_GE(SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, 1,
                                AudioMixer::kRate),
              0);
    // SDL converts in place, so the buffer must have room for the largest intermediate result,
    // len_mult times the input, not just for the input.
    std::vector<Uint8> buffer(bytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    EXPECT_EQ(SDL_ConvertAudio(&cvt), 0);
    // len_cvt is the length in bytes after conversion; the rest of the buffer is scratch space and
    // is left out.
    std::vector<float> out(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return out;
}

std::vector<float> WavConvertedWhole(const std::string& path) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    EXPECT_NE(SDL_LoadWAV(path.c_str(), &spec, &data, &length), nullptr) << SDL_GetError();
    std::vector<float> out = ConvertedWhole(spec.format, spec.channels, spec.freq, data, length);
    // SDL allocated the samples, so SDL frees them, and only once the conversion has copied them.
    SDL_FreeWAV(data);
    return out;
}

// Asks for piece samples at a time until the converter is done, appending to one vector. A file
// that cannot be opened fails the test here and gives an empty result.
std::vector<float> ConvertedInPieces(const std::string& path, size_t piece) {
    Result<std::unique_ptr<ClipConverter>> converter = ClipConverter::Open(path, AudioMixer::kRate);
    EXPECT_TRUE(converter) << converter.error();
    std::vector<float> out;
    if (!converter) return out;
    while (!(*converter)->done()) {
        const size_t before = out.size();
        (*converter)->Convert(piece, out);
        // Only the last call may add fewer samples than asked for; a short piece earlier would be
        // a gap in playback.
        EXPECT_TRUE(out.size() == before + piece || (*converter)->done()) << "a short piece";
    }
    return out;
}

const std::string kMusic = std::string(SKIPPERHOP_SOURCE_CONTENT_DIR) + "/sounds/MusicBreeze.ogg";

}  // namespace

TEST(ClipConverter, GivesInPiecesTheSamplesOfAWholeConversion) {
    TempFolder dir;
    struct Case {
        const char* what;
        int frames;
        int rate;
    };
    // The converter feeds 1024 frames at a time; a sound ending on that edge is the one SDL's
    // own flush would cut short.
    const std::vector<Case> cases = {{"ends on a piece's edge", 2048, 22050},
                                     {"ends mid-piece", 1500, 22050},
                                     {"shorter than a piece", 300, 22050},
                                     {"at the mix's rate", 3000, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File(std::string(c.what) + ".wav");
        WriteWav(file, c.frames, c.rate);
        const std::vector<float> whole = WavConvertedWhole(file);
        // Checks the reference itself before anything is compared with it: 2048 frames at 22050
        // must become 4096 samples at 44100, with no tail lost.
        ASSERT_EQ(whole.size(), static_cast<size_t>(c.frames) * AudioMixer::kRate / c.rate);
        // One sample at a time, one 60 Hz frame's worth (44100 / 60 = 735), and more than any case
        // holds, so that a single call gives the whole sound. The floats must match exactly, so no
        // state may be lost between calls.
        for (const size_t piece : {size_t{1}, size_t{735}, size_t{100000}})
            EXPECT_EQ(ConvertedInPieces(file, piece), whole) << piece << " at a time";
    }

    // The shipped music, decoded whole by stb_vorbis, against the converter's pieces.
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    // Returns the frames per channel, or a negative number on failure, so the check below must
    // pass before decoded is used. The samples are malloc'ed and freed by the caller.
    const int frames = stb_vorbis_decode_filename(kMusic.c_str(), &channels, &rate, &decoded);
    ASSERT_GT(frames, 0);
    const std::vector<float> whole =
        ConvertedWhole(AUDIO_S16SYS, channels, rate, decoded,
                       static_cast<size_t>(frames) * channels * sizeof(short));
    std::free(decoded);
    EXPECT_EQ(ConvertedInPieces(kMusic, AudioMixer::kPiece), whole);
}

TEST(ClipConverter, SaysWhyAFileCannotBeConverted) {
    TempFolder dir;
    { std::ofstream(dir.File("noise.wav")) << "not a wave file"; }
    { std::ofstream(dir.File("noise.ogg")) << "not a vorbis stream"; }
    EXPECT_FALSE(ClipConverter::Open(dir.File("noise.wav"), AudioMixer::kRate));
    // For the Ogg files the wording is checked too, so that a damaged file and a missing one stay
    // distinguishable.
    EXPECT_EQ(ClipConverter::Open(dir.File("noise.ogg"), AudioMixer::kRate).error(),
              "not an Ogg Vorbis stream");
    EXPECT_EQ(ClipConverter::Open(dir.File("gone.ogg"), AudioMixer::kRate).error(), "no such file");
}

namespace {

// A recording mixer over a content folder, with sources to play its clips, frame by frame.
class Mixing {
  public:
    explicit Mixing(const std::string& root)
        : root_(root), db_(root, ProjectSettings{}), mixer_(root) {
        mixer_.OpenRecording();
    }
    AssetRef<AudioClip> Clip(const std::string& path) {
        auto clip = db_.Get<AudioClip>(path);
        EXPECT_TRUE(clip) << clip.error().ToString();
        return clip ? AssetRef<AudioClip>(*clip) : AssetRef<AudioClip>();
    }
    // The source is silent until Play is called on it. It joins the list that each later frame
    // hands to the mixer.
    AudioSource& Source(const AssetRef<AudioClip>& clip, bool loop = false) {
        AudioSource& source = tw_.Add<AudioSource>("source");
        source.clip = clip;
        source.loop = loop;
        sources_.push_back(&source);
        return source;
    }
    void Prepare(const AssetRef<AudioClip>& clip) { mixer_.Prepare(*clip); }
    // Update comes before Record, so a Play called between frames is seen before the next 1/60
    // second is recorded.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            mixer_.Update(sources_);
            mixer_.Record(1.0 / 60);
        }
    }
    // Gives the left channel of the whole recording so far, by way of a file written into the
    // content folder.
    std::vector<float> Heard() {
        const std::string file = root_ + "/heard.wav";
        EXPECT_TRUE(mixer_.WriteWav(file));
        return testing_support::LeftChannel(file);
    }

  private:
    std::string root_;
    testing_support::TestWorld tw_;
    AssetDatabase db_;
    AudioMixer mixer_;
    // Not owned: the sources belong to tw_, which is declared earlier and so outlives this list
    // and the mixer.
    std::vector<AudioSource*> sources_;
};

// The loudest of the frames from fromFrame to toFrame, both included and counted from 1.
float Loudness(const std::vector<float>& sound, int fromFrame, int toFrame) {
    float most = 0;
    for (int f = fromFrame; f <= toFrame; ++f)
        most = std::max(most, testing_support::FrameLoudness(sound, f));
    return most;
}

}  // namespace

TEST(AudioMixer, AClipReadiedAheadSoundsAsOneConvertedAtItsFirstPlay) {
    TempFolder dir;
    std::filesystem::create_directories(dir.File("sounds"));
    WriteWav(dir.File("sounds/Long.wav"), 30000, 22050);  // several frames' pieces to ready
    std::filesystem::copy_file(kMusic, dir.File("sounds/Music.ogg"));
    // Both runs take the same steps and differ only in the Prepare call, so any difference in the
    // recording comes from readying.
    const auto record = [&](bool readied) {
        Mixing mix(dir.path());
        const AssetRef<AudioClip> effect = mix.Clip("sounds/Long.wav");
        AudioSource& music = mix.Source(mix.Clip("sounds/Music.ogg"), true);
        AudioSource& shot = mix.Source(effect);
        if (readied) mix.Prepare(effect);
        // Gives the readied run some updates before the first play. The other run waits as long,
        // so that the two recordings line up.
        mix.Frames(3);
        shot.Play();
        music.Play();
        // Two seconds outlast the effect, 30000 / 22050 or about 1.4 seconds, so its end is
        // compared as well.
        mix.Frames(120);
        return mix.Heard();
    };
    const std::vector<float> cold = record(false);
    // Without this, two silent recordings would pass as equal.
    EXPECT_GT(Loudness(cold, 4, 10), 0.1f);
    EXPECT_EQ(record(true), cold);
}

TEST(AudioMixer, MusicWhoseFileArrivesLateStartsThenAndAnEarlierOneShotIsNotHeard) {
    TempFolder dir;
    std::filesystem::create_directories(dir.File("sounds"));
    // Must come before the clips are loaded, since a missing file outside the expected folder is a
    // load error. The expectation is not tied to one database, hence the Clear further down.
    ArrivingFiles::Expect("sounds/");
    std::vector<float> heard;
    {
        Mixing mix(dir.path());
        // Not there yet, yet loaded: the loader takes it as arriving. Other missing files and
        // paths out of the folder stay errors.
        const AssetRef<AudioClip> tune = mix.Clip("sounds/Music.ogg");
        const AssetRef<AudioClip> beep = mix.Clip("sounds/Beep.wav");
        AssetDatabase db(dir.path(), ProjectSettings{});
        EXPECT_FALSE(db.Get<AudioClip>("music/Music.ogg"));
        // Starts with the expected prefix but leads out of the folder, so matching the prefix
        // alone must not be enough.
        EXPECT_FALSE(db.Get<AudioClip>("sounds/../Music.ogg"));

        AudioSource& music = mix.Source(tune, true);
        AudioSource& shot = mix.Source(beep);
        // Readying a clip whose file is still missing must neither fail nor make it sound later.
        mix.Prepare(beep);
        music.Play();
        mix.Frames(2);
        shot.Play();
        mix.Frames(8);
        // Ten frames have been recorded by now, so the files first exist for frame 11.
        std::filesystem::copy_file(kMusic, dir.File("sounds/Music.ogg"));
        WriteWav(dir.File("sounds/Beep.wav"), 22050, 22050);
        // 50 frames are about 0.83 seconds, less than the beep's one second, so a beep wrongly
        // started on arrival would overlap all the rest of the recording.
        mix.Frames(50);
        heard = mix.Heard();
    }
    ArrivingFiles::Clear();
    EXPECT_EQ(Loudness(heard, 1, 10), 0) << "nothing before the files arrive";
    // The music starts from its beginning as it arrives, and alone: the beep, a second long,
    // would sound on top of it had it started late.
    ASSERT_GT(Loudness(heard, 11, 60), 0.01f);
    Mixing musicAlone(dir.path());
    musicAlone.Source(musicAlone.Clip("sounds/Music.ogg"), true).Play();
    musicAlone.Frames(50);
    const std::vector<float> alone = musicAlone.Heard();
    constexpr std::ptrdiff_t kBeforeArrival = std::ptrdiff_t{10} * 735;  // ten frames' samples
    // 50 frames are 36750 samples, and the 7350 before the arrival make the 44100 of the 60-frame
    // recording. Equal lengths also keep the comparison below from reading past the end of heard.
    ASSERT_EQ(alone.size() + kBeforeArrival, heard.size());
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), heard.begin() + kBeforeArrival))
        << "the music alone, from frame 11 on";
}
