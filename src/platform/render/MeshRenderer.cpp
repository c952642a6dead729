/*
 * Keeps the renderer in its world's mesh list from activation to deactivation and registers its
 * fields with the names and descriptions given below.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/OutputLists.h"

namespace platform {

void MeshRenderer::onActivate() {
    OutputLists::Of(gameObject().world()).meshes.Join(*this);
}

// The list holds a plain pointer to this component, so each Join needs this Leave, or the pointer
// would stay behind.
void MeshRenderer::onDeactivate() {
    OutputLists::Of(gameObject().world()).meshes.Leave(*this);
}

SKIPPERHOP_COMPONENT(MeshRenderer, "MeshRenderer") {
    t.Field("mesh", &MeshRenderer::mesh)
        .Doc("what it draws: a built-in shape (builtin/Cube) or a model file");
    t.Field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .Doc("its colour, shared with every renderer that names the material");
    t.Field("castShadows", &MeshRenderer::castShadows).Doc("it casts a shadow on what is below it");
    t.Field("receiveShadows", &MeshRenderer::receiveShadows).Doc("shadows of others fall on it");
}

}  // namespace platform
