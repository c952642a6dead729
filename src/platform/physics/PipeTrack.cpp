#include "platform/physics/PipeTrack.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/OutputLists.h"

namespace platform {

void PipeTrack::onCreate() {
    Rebuild();
}

void PipeTrack::onActivate() {
    OutputLists::Of(gameObject().world()).tracks.Join(*this);
}

void PipeTrack::onDeactivate() {
    OutputLists::Of(gameObject().world()).tracks.Leave(*this);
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
    t.Field("length", &PipeTrack::length).Above(0);
    t.Field("radius", &PipeTrack::radius).Above(0);
    t.Field("arcDegrees", &PipeTrack::arcDegrees).Above(0).AtMost(360);
    t.Field("arcSegments", &PipeTrack::arcSegments).InRange(1, kMaxArcSegments);
    t.Field("lengthSegments", &PipeTrack::lengthSegments).InRange(1, kMaxLengthSegments);
    t.Field("material", &PipeTrack::material);
}

}  // namespace platform
