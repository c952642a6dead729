#pragma once
// The mixed sound of a run, rendered frame by frame into memory and written as a WAV file,
// so that sound can be checked like pictures are. Works with or without a window.

#include "platform/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class AudioMixer;
class World;

class AudioRecording {
  public:
    explicit AudioRecording(std::filesystem::path contentRoot);
    ~AudioRecording();
    AudioRecording(AudioRecording&&) noexcept;
    // After a frame of seconds: starts what the frame played and renders its sound.
    void Frame(World& world, double seconds);
    Status Write(const std::string& path) const;

  private:
    std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace platform
