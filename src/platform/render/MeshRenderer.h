#pragma once
// Draws a mesh with a material. Data only: the front end draws it; headless it keeps what it
// would show. Several renderers may share one material, so changing the material's colour
// changes all of them.

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"

namespace platform {

class MeshRenderer final : public Component {
  public:
    // A primitive ("builtin/Cube", "builtin/Sphere", "builtin/Cylinder", "builtin/Capsule",
    // "builtin/Plane", "builtin/Torus", "builtin/Pipe") or a glTF 2.0 model ("models/Coin.gltf").
    AssetRef<Mesh> mesh;
    AssetRef<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace platform
