#pragma once
// What the front end draws and plays, kept by the components themselves so that a frame never
// searches the scenes for them. Meshes, pipe tracks and world labels are listed while they are
// live: they join when they activate and leave when they deactivate. Particle emitters and audio
// sources are listed from their creation to their destruction, inactive too, so a sound played just
// before its object was switched off is still heard and an emitter's plays are counted while
// it is hidden. Each list keeps the order its members joined in.

#include "platform/core/World.h"

#include <algorithm>
#include <vector>

namespace platform {

class AudioSource;
class MeshRenderer;
class ParticleEmitter;
class PipeTrack;
class WorldText;

template <class T>
class OutputList {
  public:
    OutputList() { members_.reserve(256); }
    void Join(T& member) { members_.push_back(&member); }
    // Nothing happens for a component that is not listed (one destroyed before it was made).
    void Leave(T& member) {
        // The latest to join tend to be the first to leave (pooled effects, spawned items).
        const auto it = std::find(members_.rbegin(), members_.rend(), &member);
        if (it != members_.rend()) members_.erase(std::next(it).base());
    }
    const std::vector<T*>& members() const { return members_; }

  private:
    std::vector<T*> members_;
};

class OutputLists final : public WorldSystem {
  public:
    explicit OutputLists(World&) {}
    static OutputLists& Of(World& world) {
        return world.System<OutputLists>(
            "this world has no output lists; set it up with InstallEngineSystems");
    }

    OutputList<MeshRenderer> meshes;
    OutputList<PipeTrack> tracks;
    OutputList<WorldText> texts;
    OutputList<ParticleEmitter> emitters;
    OutputList<AudioSource> sources;
};

}  // namespace platform
