#include "platform/physics/PipeTrack.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"

namespace platform {

void PipeTrack::onCreate() {
    Rebuild();
}

void PipeTrack::onEditorValidate() {
    Rebuild();
}

void PipeTrack::Rebuild() {
    mesh_ = BuildPipeTrack({radius, length, arcDegrees, arcSegments, lengthSegments});
    ++meshVersion_;
    GameObject& obj = gameObject();
    MeshCollider* collider = obj.GetComponent<MeshCollider>();
    if (!collider) collider = &obj.AddComponent<MeshCollider>();
    collider->SetMesh(mesh_.vertices, mesh_.indices);
}

SKIPPERHOP_COMPONENT(PipeTrack, "PipeTrack") {
    t.Field("length", &PipeTrack::length, AboveZero<float>());
    t.Field("radius", &PipeTrack::radius, AboveZero<float>());
    t.Field("arcDegrees", &PipeTrack::arcDegrees,
            ValueRule<float>{[](const float& v) { return v > 0 && v <= 360; },
                             "must lie within 0..360 and above 0"});
    t.Field("arcSegments", &PipeTrack::arcSegments, AboveZero<int32_t>());
    t.Field("lengthSegments", &PipeTrack::lengthSegments, AboveZero<int32_t>());
    t.Field("material", &PipeTrack::material);
}

}  // namespace platform
