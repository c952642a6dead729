/*
 * Drives an AudioMixer in recording mode, with no audio device: each frame updates the voices
 * first and then renders them, so a sound is heard from the frame that played it.
 */
#include "platform/frontend/sdl_gl/AudioRecording.h"

#include "platform/frontend/sdl_gl/AudioMixer.h"
#include "platform/render/OutputLists.h"

namespace platform {

AudioRecording::AudioRecording(std::filesystem::path contentRoot)
    : mixer_(std::make_unique<AudioMixer>(std::move(contentRoot))) {
    mixer_->OpenRecording();
}

// Defaulted here because the header only declares AudioMixer, and unique_ptr needs the full type
// to delete it.
AudioRecording::~AudioRecording() = default;
AudioRecording::AudioRecording(AudioRecording&&) noexcept = default;

void AudioRecording::Frame(World& world, double seconds) {
    mixer_->Update(OutputLists::Of(world).sources.members());
    mixer_->Record(seconds);
}

Status AudioRecording::Write(const std::string& path) const {
    return mixer_->WriteWav(path);
}

}  // namespace platform
