#pragma once
// What the camera must not be hidden by, and what must not fill its view. Pure geometry, so the
// rules hold the same in every front end and can be tested without a window:
//   - a solid mesh whose surface the sight line from the camera to the character crosses is an
//     occluder, drawn faded so the character stays in sight (the camera never looks out from
//     inside a wall as a grey screen); its box only tells cheaply what cannot be in the way;
//   - a see-through panel fades out as the camera comes near it and as it grows on screen, so
//     passing through a gate never tints most of the screen.

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <span>

namespace platform {

// A box in the world: its centre, rotation and half sizes along its own axes.
struct WorldBox {
    Vec3 centre;
    Quat rotation = Quat::Identity();
    Vec3 halfSize;

    // The box of a mesh whose local bounds are [min, max], placed by a transform.
    static WorldBox Of(Vec3 localMin, Vec3 localMax, Vec3 position, Quat rotation, Vec3 scale);
};

// Distance from p to the nearest point of the box (0 inside).
float DistanceToBox(const WorldBox& box, Vec3 p);

// Distance from p to the slab the box's thinnest side spans, however far off to the side p is:
// how near a camera at p is to passing through the box taken as a panel (0 within it).
float DistanceAcross(const WorldBox& box, Vec3 p);

// Whether the box cuts the sight line from the camera to the character, or holds the camera.
// The line stops `margin` short of the character, so what the character touches (the floor under
// its feet, a wall it brushes) is not taken for a wall in the way.
bool BlocksSight(const WorldBox& box, Vec3 camera, Vec3 character, float margin = 0.75f);

// Whether the sight line, stopping `margin` short of the character as above, crosses one of the
// triangles (`indices` into `positions`, three a triangle) of a mesh placed by position, rotation
// and scale (no axis of it zero). A model's box holds much it does not fill: the line may pass
// through a gate's frame or under a machine's wide top, inside their boxes, and see the character.
bool CrossesSurface(std::span<const Vec3> positions, std::span<const uint32_t> indices,
                    Vec3 position, Quat rotation, Vec3 scale, Vec3 camera, Vec3 character,
                    float margin = 0.75f);

// Opacity left to a see-through panel `distance` from the camera: none at `clear` or nearer,
// all of it from `full` on, smooth between.
float NearFade(float distance, float clear, float full);

// A camera's view for placing boxes on screen: where it stands, how it is turned (looking along
// its +z), its vertical field of view in degrees, width over height, and its near plane.
struct ViewCone {
    Vec3 position;
    Quat rotation = Quat::Identity();
    float fieldOfView = 60;
    float aspect = 1;
    float near = 0.3f;
};

// The share of the screen (0 to 1) within the on-screen rectangle around the box's corners: at
// least what the box covers. A box reaching behind the near plane counts as the whole screen.
float ScreenShare(const WorldBox& box, const ViewCone& view);

// Opacity left to a see-through panel covering `share` of the screen: all of it up to `full`,
// none from `clear` on, smooth between.
float ShareFade(float share, float full, float clear);

}  // namespace platform
