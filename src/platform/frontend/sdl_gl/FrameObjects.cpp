/*
 * Sorts the components of all open scenes into lists by type, walking each tree depth first, so a
 * parent's components come before its children's. The lists borrow their pointers and are rebuilt
 * by each Collect().
 */
#include "platform/frontend/sdl_gl/FrameObjects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PipeTrack.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/WorldText.h"

namespace platform {

void FrameObjects::Collect(World& world) {
    meshes.clear();
    tracks.clear();
    texts.clear();
    emitters.clear();
    sources.clear();
    for (const auto& scene : world.scenes()) {
        for (const GameObject* root : scene->roots()) Walk(root->transform());
    }
}

void FrameObjects::Walk(const Transform& t) {
    for (const auto& c : t.gameObject().components()) {
        Component* component = c.get();
        // The chain puts a component into at most one list.
        if (auto* mesh = dynamic_cast<MeshRenderer*>(component)) {
            if (mesh->isActiveAndEnabled()) meshes.push_back(mesh);
        } else if (auto* track = dynamic_cast<PipeTrack*>(component)) {
            if (track->isActiveAndEnabled()) tracks.push_back(track);
        } else if (auto* text = dynamic_cast<WorldText*>(component)) {
            if (text->isActiveAndEnabled()) texts.push_back(text);
        } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(component)) {
            emitters.push_back(emitter);
        } else if (auto* source = dynamic_cast<AudioSource*>(component)) {
            sources.push_back(source);
        }
    }
    // Children are visited even below an inactive object: the filter sits on the components above,
    // and the sources and emitters of such objects are still wanted.
    for (const Transform* child : t.children()) Walk(*child);
}

}  // namespace platform
