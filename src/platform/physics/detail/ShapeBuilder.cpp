/*
 * Turns a collider's settings and its transform's world scale into the Bullet shape its
 * ColliderRecord owns. BuildShape stamps the record with the scale and shape version it used,
 * drops the old shape, then builds by kind. Capsules and controllers share the ScaledCapsule
 * arithmetic, while meshes go through BuildMesh, which keeps the costly triangle tree between
 * builds. A mesh without indices leaves the record's shape null.
 */
#include "platform/physics/detail/ShapeBuilder.h"

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/Records.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

float MaxOf(Vec3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

void BuildMesh(ColliderRecord& r, const MeshCollider& mesh, Vec3 scale) {
    if (r.meshDirty) {
        // The tree shape holds a raw pointer to the triangle mesh, so it has to go first.
        r.meshShape.reset();
        r.mesh.reset();
        // Cleared before the empty check, so an empty mesh isn't looked at again until it is
        // marked dirty.
        r.meshDirty = false;
        if (mesh.indices().empty()) return;
        r.mesh = std::make_unique<btTriangleMesh>();
        const auto& v = mesh.vertices();
        const auto& idx = mesh.indices();
        // Every triangle adds its three corners: sized once rather than doubled on the way,
        // which would pass through, and for a moment hold, blocks of every size below.
        r.mesh->preallocateVertices(static_cast<int>(idx.size()));
        r.mesh->preallocateIndices(static_cast<int>(idx.size()));
        // One or two leftover indices are dropped: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            r.mesh->addTriangle(ToBt(v[idx[i]]), ToBt(v[idx[i + 1]]), ToBt(v[idx[i + 2]]));
        }
        r.meshShape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.get(), true);
    }
    if (r.meshShape) {
        // The wrapper scales the unscaled tree by reference, so a new scale costs no tree rebuild,
        // but meshShape must outlive it.
        r.shape = std::make_unique<btScaledBvhTriangleMeshShape>(r.meshShape.get(), ToBt(scale));
    }
}

}  // namespace

Vec3 AbsScale(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet wants the cylinder's length without the caps, so both radii come off the full height.
// Radius 0.5 and height 3 at scale 1 give a cylinder of 2; with across 4 the radius is 2, 3 - 4 is
// clamped to 0 and the capsule becomes a sphere.
CapsuleSize ScaledCapsule(float radius, float height, float across, float along) {
    const float r = std::max(radius * across, kMinExtent);
    return {r, std::max(height * along - 2 * r, 0.0f)};
}

CapsuleSize ControllerCapsule(const CharacterController& cc) {
    const Vec3 s = AbsScale(cc.transform().lossyScale());
    return ScaledCapsule(cc.radius(), cc.height(), std::max(s.x, s.z), s.y);
}

void BuildShape(ColliderRecord& r) {
    const Vec3 s = AbsScale(r.transform->lossyScale());
    // Stored without signs, so the record's initial -1 scale can't match a built one.
    r.builtScale = s;
    r.builtShapeVersion = r.collider->shapeVersion();
    r.shapeDirty = false;
    // Must precede BuildMesh, which may free the tree a scaled mesh shape still points to.
    r.shape.reset();
    switch (r.collider->shapeKind()) {
        case ColliderShape::Box: {
            // Bullet boxes take half extents.
            const Vec3 half = Vec3::Scale(static_cast<BoxCollider*>(r.collider)->size(), s) * 0.5f;
            r.shape = std::make_unique<btBoxShape>(btVector3(std::max(half.x, kMinExtent),
                                                             std::max(half.y, kMinExtent),
                                                             std::max(half.z, kMinExtent)));
            break;
        }
        case ColliderShape::Sphere: {
            // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // gives 1.5.
            const float radius = static_cast<SphereCollider*>(r.collider)->radius() * MaxOf(s);
            r.shape = std::make_unique<btSphereShape>(std::max(radius, kMinExtent));
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = *static_cast<CapsuleCollider*>(r.collider);
            const int axis = static_cast<int>(capsule.direction());
            // The wider of the two axes across the capsule scales its radius: lying along X at
            // scale (2, 1, 3), across is 3 and along is 2.
            const float across = axis == 0   ? std::max(s.y, s.z)
                                 : axis == 1 ? std::max(s.x, s.z)
                                             : std::max(s.x, s.y);
            const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            const CapsuleSize size =
                ScaledCapsule(capsule.radius(), capsule.height(), across, along);
            if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(size.radius, size.cylinder);
            if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(size.radius, size.cylinder);
            if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(size.radius, size.cylinder);
            break;
        }
        case ColliderShape::Controller: {
            const CapsuleSize size =
                ControllerCapsule(*static_cast<CharacterController*>(r.collider));
            r.shape = std::make_unique<btCapsuleShape>(size.radius, size.cylinder);
            break;
        }
        case ColliderShape::Mesh:
            BuildMesh(r, *static_cast<MeshCollider*>(r.collider), s);
            break;
    }
}

}  // namespace platform::detail
