#include "platform/frontend/sdl_gl/FrameRenderer.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/AssetTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/frontend/sdl_gl/PortraitFrame.h"
#include "platform/render/OutputLists.h"

namespace platform {

namespace {
// The browser page's background, so both builds frame the game alike.
constexpr Rgba kBars{0.063f, 0.094f, 0.125f, 1};
}  // namespace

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

// Every sound the loaded content names is readied before it is first played.
void FrameRenderer::PrepareSounds() {
    const SceneManager* scenes = world_.FindSystem<SceneManager>();
    ContentProject* project = scenes ? scenes->project() : nullptr;
    if (!project) return;
    const AssetDatabase& assets = project->assets();
    if (&assets == preparedFrom_ && assets.loadedCount() == preparedCount_) return;
    preparedFrom_ = &assets;
    preparedCount_ = assets.loadedCount();
    assets.ForEachLoaded<AudioClip>([&](const AudioClip& clip) { audio_.Prepare(clip); });
}

// One mesh a frame, from the second frame on: the first frame, which ends the loading screen,
// waits for nothing it does not draw, and the menu's frames ready what the level will show.
void FrameRenderer::PrewarmMeshes() {
    if (!drewFirst_) {
        drewFirst_ = true;
        return;
    }
    const SceneManager* scenes = world_.FindSystem<SceneManager>();
    ContentProject* project = scenes ? scenes->project() : nullptr;
    if (!project) return;
    const AssetDatabase& assets = project->assets();
    if (&assets == warmedFrom_ && assets.loadedCount() == warmedCount_) return;
    bool warmed = false;
    assets.ForEachLoaded<Mesh>([&](const Mesh& mesh) { warmed = warmed || scene_.Prewarm(&mesh); });
    if (warmed) return;
    warmedFrom_ = &assets;
    warmedCount_ = assets.loadedCount();
}

void FrameRenderer::OnRender() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0) return;
    const OutputLists& lists = OutputLists::Of(world_);
    PrepareSounds();
    particles_.Update(lists.emitters.members(), Time::deltaTime(), world_.clock().time);
    if (!drawing_) {
        audio_.Update(lists.sources.members());
        return;
    }
    PrewarmMeshes();
    // The bars around the portrait frame, then everything inside it.
    const FrameRect frame = PortraitFrame(width, height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(kBars.r, kBars.g, kBars.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(frame.x, frame.y, frame.width, frame.height);
    glScissor(frame.x, frame.y, frame.width, frame.height);
    glEnable(GL_SCISSOR_TEST);
    width = frame.width;
    height = frame.height;
    scene_.Draw(world_, lists, particles_.particles(), width, height);
    const SceneRenderer::View& view = scene_.view();
    ui_.Draw(world_, contentRoot_, width, height, lists.texts.members(),
             {view.viewProjection, view.position, SceneRenderer::kFieldOfView});
    glDisable(GL_SCISSOR_TEST);
    audio_.Update(lists.sources.members());
}

}  // namespace platform
