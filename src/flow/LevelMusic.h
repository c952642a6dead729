#pragma once
// Keeps a music loop going: the current level's own loop when its catalogue entry names one,
// else defaultMusic. Changing level to one with another loop starts that loop from its top;
// the sound switch mutes it with everything else (the master volume).

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace game {

class LevelMusic final : public platform::Component {
  public:
    platform::Ref<platform::AudioSource> source;
    platform::AssetRef<platform::AudioClip> defaultMusic;

    void onFrame() override;

    // The loop the current level asks for.
    platform::AssetRef<platform::AudioClip> wanted() const;
};

}  // namespace game
