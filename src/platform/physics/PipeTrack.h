#pragma once
// A pipe or half-pipe track that designers size in content: it builds the track's surface
// into the MeshCollider on its object (adding one if there is none) and is drawn by the
// front end in its material's colour. The axis runs along +z from the object's origin; the
// lowest line of the track lies on the object's y = 0.

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"
#include "platform/physics/TrackMesh.h"

#include <cstdint>

namespace platform {

class PipeTrack final : public Component {
  public:
    float length = 40;
    float radius = 5;
    // 360 is a closed pipe; less leaves the top open, centred on the bottom.
    float arcDegrees = 180;
    int32_t arcSegments = 16;
    int32_t lengthSegments = 1;
    AssetRef<Material> material;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onEditorValidate() override;

    // Builds the surface again from the fields (after a change made by code).
    void Rebuild();
    const TrackMeshData& mesh() const { return mesh_; }
    // Grows with every rebuild, so a renderer knows when to upload again.
    uint32_t meshVersion() const { return meshVersion_; }

  private:
    TrackMeshData mesh_;
    uint32_t meshVersion_ = 0;
};

}  // namespace platform
