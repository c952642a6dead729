/*
 * Answers geometric questions about what stands between camera and character and how strongly a
 * panel should fade. Box tests turn points into the box's own frame, where its faces line up with
 * the axes, and compare them with the half sizes. Both sight tests first shorten the line through
 * SightEnd, then clip it against a box or try it against a mesh's triangles. The fades turn a
 * distance or a screen share into an opacity. Nothing is kept between calls.
 */
#include "platform/render/SightLine.h"

#include <algorithm>
#include <cmath>

namespace platform {

WorldBox WorldBox::Of(Vec3 localMin, Vec3 localMax, Vec3 position, Quat rotation, Vec3 scale) {
    const Vec3 centre = Vec3::Scale((localMin + localMax) * 0.5f, scale);
    // The centre keeps the sign of the scale but the half sizes must not be negative, as the tests
    // here compare against them. Bounds 0 to 2 at scale -1 give centre -1 and half size 1.
    const Vec3 half = Vec3::Scale((localMax - localMin) * 0.5f, scale);
    return {position + rotation * centre,
            rotation,
            {std::abs(half.x), std::abs(half.y), std::abs(half.z)}};
}

float DistanceToBox(const WorldBox& box, Vec3 p) {
    const Vec3 local = box.rotation.Inverse() * (p - box.centre);
    // An axis on which p lies between the faces adds nothing, so the length left is that to the
    // nearest face, edge or corner.
    const Vec3 outside{std::max(std::abs(local.x) - box.halfSize.x, 0.0f),
                       std::max(std::abs(local.y) - box.halfSize.y, 0.0f),
                       std::max(std::abs(local.z) - box.halfSize.z, 0.0f)};
    return outside.Magnitude();
}

float DistanceAcross(const WorldBox& box, Vec3 p) {
    const Vec3 local = box.rotation.Inverse() * (p - box.centre);
    const Vec3& h = box.halfSize;
    // The thinnest axis is taken as the panel's normal; on a tie x goes before y, and y before z.
    const float across = h.x <= h.y && h.x <= h.z   ? std::abs(local.x) - h.x
                         : h.y <= h.x && h.y <= h.z ? std::abs(local.y) - h.y
                                                    : std::abs(local.z) - h.z;
    return std::max(across, 0.0f);
}

namespace {

// Where the sight line ends, `margin` short of the character; nowhere (false) when the camera is
// no further than that from it.
bool SightEnd(Vec3 camera, Vec3 character, float margin, Vec3& end) {
    const float length = Vec3::Distance(camera, character);
    if (length <= margin) return false;
    // At length 10 and margin 0.75 the end lies 0.925 of the way to the character.
    end = camera + (character - camera) * ((length - margin) / length);
    return true;
}

// Whether the segment from `from` to `to` meets the triangle a, b, c (Moller and Trumbore's test).
bool SegmentMeetsTriangle(Vec3 from, Vec3 to, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 along = to - from, ab = b - a, ac = c - a;
    const Vec3 p = Vec3::Cross(along, ac);
    const float det = Vec3::Dot(ab, p);
    // Only the size of det is tested, not its sign, so a triangle is met from either side. A
    // triangle without area ends here too, before the division.
    if (std::abs(det) < 1e-12f) return false;  // the segment runs along the triangle's plane
    const float inv = 1 / det;
    const Vec3 fromA = from - a;
    // u and v are the hit's weights toward b and c; it lies inside when neither is negative and
    // their sum is at most 1.
    const float u = Vec3::Dot(fromA, p) * inv;
    if (u < 0 || u > 1) return false;
    const Vec3 q = Vec3::Cross(fromA, ab);
    const float v = Vec3::Dot(along, q) * inv;
    if (v < 0 || u + v > 1) return false;
    // t is the hit's place along the segment, so a triangle behind the camera or past the
    // shortened end does not count.
    const float t = Vec3::Dot(ac, q) * inv;
    return t >= 0 && t <= 1;
}

}  // namespace

bool CrossesSurface(std::span<const Vec3> positions, std::span<const uint32_t> indices,
                    Vec3 position, Quat rotation, Vec3 scale, Vec3 camera, Vec3 character,
                    float margin) {
    Vec3 end;
    if (!SightEnd(camera, character, margin, end)) return false;
    // In the mesh's own space the segment is still a segment, however the mesh is scaled.
    const Quat toLocal = rotation.Inverse();
    // Undoes the scale after the rotation and position are undone, the reverse of how the mesh was
    // placed. A zero axis would divide by zero here.
    const Vec3 unscale{1 / scale.x, 1 / scale.y, 1 / scale.z};
    const Vec3 from = Vec3::Scale(toLocal * (camera - position), unscale);
    const Vec3 to = Vec3::Scale(toLocal * (end - position), unscale);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle naming a missing vertex is skipped, and the loop bound drops an incomplete
        // last one.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        if (SegmentMeetsTriangle(from, to, positions[a], positions[b], positions[c])) return true;
    }
    return false;
}

bool BlocksSight(const WorldBox& box, Vec3 camera, Vec3 character, float margin) {
    Vec3 end;
    if (!SightEnd(camera, character, margin, end)) return false;
    const Quat toLocal = box.rotation.Inverse();
    const Vec3 from = toLocal * (camera - box.centre);
    const Vec3 along = toLocal * (end - camera);
    // Slabs: the part of the segment (t from 0 to 1) inside each pair of faces, intersected.
    float enter = 0, leave = 1;
    const float start[3] = {from.x, from.y, from.z};
    const float step[3] = {along.x, along.y, along.z};
    const float half[3] = {box.halfSize.x, box.halfSize.y, box.halfSize.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Running parallel to this pair of faces, the segment is between them for its whole length
        // or not at all, and dividing by its step would be meaningless.
        if (std::abs(step[axis]) < 1e-8f) {
            if (std::abs(start[axis]) > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - start[axis]) / step[axis];
        float t1 = (half[axis] - start[axis]) / step[axis];
        // A segment running toward the negative side meets the far face first, so the two are put
        // in order.
        if (t0 > t1) std::swap(t0, t1);
        // A start of -5, step of 10 and half size of 1 give 0.4 to 0.6; the box is met only if the
        // spans of all axes share some part.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

float NearFade(float distance, float clear, float full) {
    // Without a range to blend over, this becomes a hard step at clear, which also avoids dividing
    // by zero.
    if (full <= clear) return distance > clear ? 1.0f : 0.0f;
    const float t = std::clamp((distance - clear) / (full - clear), 0.0f, 1.0f);
    // The curve is flat at both ends: a quarter of the way gives about 0.16, halfway gives 0.5.
    return t * t * (3 - 2 * t);
}

float ScreenShare(const WorldBox& box, const ViewCone& view) {
    const float tanHalf = std::tan(view.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const Quat toView = view.rotation.Inverse();
    // Starting from the opposite edges lets the first corner narrow them, and a box wholly off one
    // side ends with no width or height after clamping.
    float left = 1, right = -1, bottom = 1, top = -1;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 offset{corner & 1 ? box.halfSize.x : -box.halfSize.x,
                          corner & 2 ? box.halfSize.y : -box.halfSize.y,
                          corner & 4 ? box.halfSize.z : -box.halfSize.z};
        const Vec3 p = toView * (box.centre + box.rotation * offset - view.position);
        // Must come before the divisions by p.z, which hold only for points in front of the
        // camera.
        if (p.z < view.near) return 1;
        const float x = p.x / (p.z * tanHalf * view.aspect);
        const float y = p.y / (p.z * tanHalf);
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    const float width = std::clamp(right, -1.0f, 1.0f) - std::clamp(left, -1.0f, 1.0f);
    const float height = std::clamp(top, -1.0f, 1.0f) - std::clamp(bottom, -1.0f, 1.0f);
    // The screen runs from -1 to 1 both ways, an area of 4; a rectangle from -0.5 to 0.5 each way
    // gives 0.25.
    return width * height / 4;
}

float ShareFade(float share, float full, float clear) {
    // NearFade rises from its second argument to its third, so full goes in as its clear and the
    // result is turned over.
    return 1 - NearFade(share, full, clear);
}

}  // namespace platform
