#pragma once
// The front end's part of the frame (step 6 of the loop): takes what is shown and heard from
// the world's output lists, advances the particles, draws the world and then the UI pages,
// and starts new sounds (the content's sounds readied ahead of their first play). After the first
// frame, each frame readies one of the loaded content's meshes ahead of its first draw.

#include "platform/core/World.h"
#include "platform/frontend/sdl_gl/AudioMixer.h"
#include "platform/frontend/sdl_gl/ParticleSimulator.h"
#include "platform/frontend/sdl_gl/SceneRenderer.h"
#include "platform/frontend/sdl_gl/UiRenderer.h"

#include <filesystem>
#include <string>

namespace platform {

class AssetDatabase;

class FrameRenderer final : public WorldSystem {
  public:
    FrameRenderer(World& world, SDL_Window* window, std::filesystem::path contentRoot);
    // Compiles the shaders; fails when the GL context cannot run them.
    Status Init();
    void OnRender() override;
    // Off, a frame advances the particles and the sound but draws nothing: a run taken only
    // for one picture skips the cost of the frames before it.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    // See SceneRenderer::SetMeasurePanels.
    void SetMeasurePanels(bool on) { scene_.SetMeasurePanels(on); }
    float panelShare() const { return scene_.panelShare(); }

  private:
    void PrepareSounds();
    void PrewarmMeshes();

    World& world_;
    SDL_Window* window_;
    std::filesystem::path contentRoot_;
    ParticleSimulator particles_;
    SceneRenderer scene_;
    UiRenderer ui_;
    AudioMixer audio_;
    bool drawing_ = true;
    const AssetDatabase* preparedFrom_ = nullptr;
    size_t preparedCount_ = 0;
    // What the meshes were last readied from; every one of its meshes then was ready.
    const AssetDatabase* warmedFrom_ = nullptr;
    size_t warmedCount_ = 0;
    bool drewFirst_ = false;
};

}  // namespace platform
