#pragma once
// The components the front end outputs this frame, gathered in one walk of the open scenes:
// the meshes, tracks and labels to draw (active only), and every emitter and audio source (inactive
// too, so a sound played just before its object was switched off is still heard).

#include <vector>

namespace platform {

class AudioSource;
class MeshRenderer;
class ParticleEmitter;
class PipeTrack;
class Transform;
class World;
class WorldText;

struct FrameObjects {
    std::vector<MeshRenderer*> meshes;
    std::vector<PipeTrack*> tracks;
    std::vector<WorldText*> texts;
    std::vector<ParticleEmitter*> emitters;
    std::vector<AudioSource*> sources;

    void Collect(World& world);

  private:
    void Walk(const Transform& t);
};

}  // namespace platform
