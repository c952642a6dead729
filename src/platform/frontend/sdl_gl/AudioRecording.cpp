#include "platform/frontend/sdl_gl/AudioRecording.h"

#include "platform/frontend/sdl_gl/AudioMixer.h"

namespace platform {

AudioRecording::AudioRecording(std::filesystem::path contentRoot)
    : mixer_(std::make_unique<AudioMixer>(std::move(contentRoot))) {
    mixer_->OpenRecording();
}

AudioRecording::~AudioRecording() = default;
AudioRecording::AudioRecording(AudioRecording&&) noexcept = default;

void AudioRecording::Frame(World& world, double seconds) {
    objects_.Collect(world);
    mixer_->Update(objects_.sources);
    mixer_->Record(seconds);
}

bool AudioRecording::Write(const std::string& path, std::string& error) const {
    return mixer_->WriteWav(path, error);
}

}  // namespace platform
