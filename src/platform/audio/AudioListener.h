#pragma once
// The master volume of all audio, 0 .. 1.

namespace platform {

class AudioListener {
  public:
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace platform
