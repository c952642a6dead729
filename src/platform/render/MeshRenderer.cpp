#include "platform/render/MeshRenderer.h"

#include "platform/content/TypeRegistry.h"

namespace platform {

SKIPPERHOP_COMPONENT(MeshRenderer, "MeshRenderer") {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
    t.Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace platform
