/*
 * Turns the track's size fields into a surface and shares it between collision and drawing.
 * Rebuild() runs on creation, on editor validation and when code calls it; it refreshes mesh_,
 * raises the version and hands the surface to the collider. While active, the track is also listed
 * in its world's output lists.
 */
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

// Setting a field does not rebuild anything by itself, so code that changes one must call this
// afterwards.
void PipeTrack::Rebuild() {
    mesh_ = BuildPipeTrack({radius, length, arcDegrees, arcSegments, lengthSegments});
    ++meshVersion_;
    GameObject& obj = gameObject();
    MeshCollider* collider = obj.GetComponent<MeshCollider>();
    if (!collider) collider = &obj.AddComponent<MeshCollider>();
    // SetMesh takes its vectors by value, so the collider gets copies and mesh_ stays whole for
    // whoever draws it.
    collider->SetMesh(mesh_.vertices, mesh_.indices);
}

SKIPPERHOP_COMPONENT(PipeTrack, "PipeTrack") {
    t.Field("length", &PipeTrack::length).Doc("the track's length along +z, in units").Above(0);
    t.Field("radius", &PipeTrack::radius).Doc("the pipe's radius, in units").Above(0);
    t.Field("arcDegrees", &PipeTrack::arcDegrees)
        .Doc("how much of the pipe's round is there, in degrees (180: the lower half)")
        .Above(0)
        .AtMost(360);
    t.Field("arcSegments", &PipeTrack::arcSegments)
        .Doc("flat strips that make up the round")
        .InRange(1, kMaxArcSegments);
    t.Field("lengthSegments", &PipeTrack::lengthSegments)
        .Doc("pieces that make up the length")
        .InRange(1, kMaxLengthSegments);
    t.Field("material", &PipeTrack::material).Doc("the track's material");
}

}  // namespace platform
