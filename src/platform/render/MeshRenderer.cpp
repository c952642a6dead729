#include "platform/render/MeshRenderer.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/OutputLists.h"

namespace platform {

void MeshRenderer::onActivate() {
    OutputLists::Of(gameObject().world()).meshes.Join(*this);
}

void MeshRenderer::onDeactivate() {
    OutputLists::Of(gameObject().world()).meshes.Leave(*this);
}

SKIPPERHOP_COMPONENT(MeshRenderer, "MeshRenderer") {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace platform
