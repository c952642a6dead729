/*
 * Runs the output of one frame in a fixed order: particles move before the scene draws them, the
 * UI goes over the scene, and new sounds start last.
 */
#include "platform/frontend/sdl_gl/FrameRenderer.h"

#include "platform/core/Time.h"
#include "platform/render/OutputLists.h"

namespace platform {

// contentRoot_ is declared before audio_, so it copies the path before audio_ moves it away.
FrameRenderer::FrameRenderer(World& world, SDL_Window* window, std::filesystem::path contentRoot)
    : world_(world), window_(window), contentRoot_(contentRoot), audio_(std::move(contentRoot)) {}

Status FrameRenderer::Init() {
    if (Status started = scene_.Init(); !started) return started;
    if (Status started = ui_.Init(); !started) return started;
    // The result is ignored on purpose: a game without sound still runs.
    audio_.Open();
    return Ok();
}

void FrameRenderer::OnRender() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0) return;
    const OutputLists& lists = OutputLists::Of(world_);
    particles_.Update(lists.emitters.members(), Time::deltaTime(), world_.clock().time);
    scene_.Draw(world_, lists, particles_.particles(), width, height);
    ui_.Draw(world_, contentRoot_, width, height);
    audio_.Update(lists.sources.members());
}

}  // namespace platform
