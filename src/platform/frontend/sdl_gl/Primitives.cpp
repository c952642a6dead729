/*
 * Generates triangle meshes by name into one interleaved float array and an index array.
 * BuildPrimitive picks the shape and composes it from the parts of Builder, which append vertices
 * and then index them relative to the count at their start, so parts can be stacked in one mesh.
 * Parts never share vertices, which keeps the edge between a side and a cap sharp.
 */
#include "platform/frontend/sdl_gl/Primitives.h"

#include "platform/math/Mathf.h"
#include "platform/math/Vec3.h"

#include <cmath>

namespace platform {

namespace {

constexpr int kSegments = 32;  // around a round shape
constexpr int kRings = 16;     // from pole to pole

class Builder {
  public:
    explicit Builder(MeshData& out) : out_(out) {}

    // Appends six floats and returns the new vertex's index: after the second call the array holds
    // 12 floats, and 12 / 6 - 1 is 1. The normal may have any length but zero.
    uint32_t Vertex(Vec3 p, Vec3 n) {
        const Vec3 unit = n.Normalized();
        out_.vertices.insert(out_.vertices.end(), {p.x, p.y, p.z, unit.x, unit.y, unit.z});
        return static_cast<uint32_t>(out_.vertices.size() / 6 - 1);
    }
    // The corners must run around the outline, since the split is along the diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        out_.indices.insert(out_.indices.end(), {a, b, c, a, c, d});
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }

    // A flat rectangle: centre, two half-extent axes, facing normal.
    void Face(Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
        const uint32_t a = Vertex(centre - u - v, normal);
        const uint32_t b = Vertex(centre + u - v, normal);
        const uint32_t c = Vertex(centre + u + v, normal);
        const uint32_t d = Vertex(centre - u + v, normal);
        Quad(a, b, c, d);
    }

    // The side of a tube about y from y0 to y1; inward normals for the inside of a pipe.
    void Tube(float radius, float y0, float y1, bool inward) {
        const uint32_t first = Next();
        // The last column repeats the first at the full turn, so the quads below can use k + 2
        // without wrapping. 33 columns make 66 vertices and 32 quads.
        for (int i = 0; i <= kSegments; ++i) {
            const Vec3 dir = Around(i);
            const Vec3 n = inward ? -dir : dir;
            Vertex(dir * radius + Vec3{0, y0, 0}, n);
            Vertex(dir * radius + Vec3{0, y1, 0}, n);
        }
        for (uint32_t i = 0; i < kSegments; ++i) {
            const uint32_t k = first + i * 2;
            // Even offsets lie at y0 and odd ones at y1, so this order walks around the outline.
            Quad(k, k + 2, k + 3, k + 1);
        }
    }

    // A flat ring (a disc when inner is 0) at height y facing up or down.
    void Ring(float inner, float outer, float y, bool up) {
        const Vec3 n = up ? Vec3::Up() : Vec3::Down();
        const uint32_t first = Next();
        for (int i = 0; i <= kSegments; ++i) {
            const Vec3 dir = Around(i);
            // With inner 0 these vertices all fall on the centre, and each quad shrinks to one
            // visible triangle.
            Vertex(dir * inner + Vec3{0, y, 0}, n);
            Vertex(dir * outer + Vec3{0, y, 0}, n);
        }
        for (uint32_t i = 0; i < kSegments; ++i) {
            const uint32_t k = first + i * 2;
            Quad(k, k + 2, k + 3, k + 1);
        }
    }

    // Part of a sphere of radius r centred at height cy, between two latitudes (radians from
    // the +y pole).
    void SphereBand(float r, float cy, float fromLatitude, float toLatitude, int rings) {
        const uint32_t first = Next();
        for (int j = 0; j <= rings; ++j) {
            const float lat =
                fromLatitude + (toLatitude - fromLatitude) * static_cast<float>(j) / rings;
            for (int i = 0; i <= kSegments; ++i) {
                // A latitude of 0 gives the +y pole, half of pi the equator and pi the -y pole.
                // The unit vector serves as normal and, times r, as position.
                const Vec3 n = Around(i) * std::sin(lat) + Vec3{0, std::cos(lat), 0};
                Vertex(n * r + Vec3{0, cy, 0}, n);
            }
        }
        // Each latitude holds kSegments + 1 vertices because of the repeated seam, so the same
        // column one ring further on is 33 indices away.
        const uint32_t row = kSegments + 1;
        for (uint32_t j = 0; j < static_cast<uint32_t>(rings); ++j) {
            for (uint32_t i = 0; i < kSegments; ++i) {
                const uint32_t k = first + j * row + i;
                Quad(k, k + 1, k + row + 1, k + row);
            }
        }
    }

    static Vec3 Around(int i) {
        const float a = 2.0f * Mathf::kPi * static_cast<float>(i) / kSegments;
        return {std::cos(a), 0, std::sin(a)};
    }

  private:
    uint32_t Next() const { return static_cast<uint32_t>(out_.vertices.size() / 6); }
    MeshData& out_;
};

void Cube(Builder& b) {
    const Vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    // Opposite faces use the same two axes and so wind the same way in space; the side a face
    // shows to the light comes from the normal passed in, not from its winding.
    b.Face(x, y, z, Vec3::Right());
    b.Face(-x, y, z, Vec3::Left());
    b.Face(y, x, z, Vec3::Up());
    b.Face(-y, x, z, Vec3::Down());
    b.Face(z, x, y, Vec3::Forward());
    b.Face(-z, x, y, Vec3::Back());
}

void Torus(Builder& b, MeshData& out) {
    // The two radii add up to 0.5, the outer radius, and leave a hole of radius 0.3.
    constexpr float kMajor = 0.4f, kMinor = 0.1f;
    const uint32_t first = static_cast<uint32_t>(out.vertices.size() / 6);
    for (int i = 0; i <= kSegments; ++i) {
        const Vec3 dir = Builder::Around(i);
        for (int j = 0; j <= kRings; ++j) {
            const float a = 2.0f * Mathf::kPi * static_cast<float>(j) / kRings;
            // The angle a runs around the tube: 0 points away from the y axis, a quarter turn
            // points up.
            const Vec3 n = dir * std::cos(a) + Vec3{0, std::sin(a), 0};
            b.Vertex(dir * kMajor + n * kMinor, n);
        }
    }
    const uint32_t row = kRings + 1;
    for (uint32_t i = 0; i < kSegments; ++i) {
        for (uint32_t j = 0; j < kRings; ++j) {
            const uint32_t k = first + i * row + j;
            b.Quad(k, k + 1, k + row + 1, k + row);
        }
    }
}

}  // namespace

bool BuildPrimitive(std::string_view name, MeshData& out) {
    // Emptied first, so an unknown name leaves no vertices or indices behind.
    out = MeshData{};
    Builder b(out);
    if (name == "Cube") {
        Cube(b);
    } else if (name == "Sphere") {
        b.SphereBand(0.5f, 0, 0, Mathf::kPi, kRings);
    } else if (name == "Cylinder") {
        b.Tube(0.5f, -1, 1, false);
        b.Ring(0, 0.5f, 1, true);
        b.Ring(0, 0.5f, -1, false);
    } else if (name == "Capsule") {
        b.Tube(0.5f, -0.5f, 0.5f, false);
        // Each half sphere is centred on an end of the tube, at 0.5 and -0.5, and adds its radius,
        // so the capsule reaches from -1 to 1.
        b.SphereBand(0.5f, 0.5f, 0, Mathf::kPi / 2, kRings / 2);
        b.SphereBand(0.5f, -0.5f, Mathf::kPi / 2, Mathf::kPi, kRings / 2);
    } else if (name == "Plane") {
        b.Face({}, {5, 0, 0}, {0, 0, 5}, Vec3::Up());
    } else if (name == "Torus") {
        Torus(b, out);
    } else if (name == "Pipe") {
        constexpr float kInner = 0.4f;
        b.Tube(0.5f, -1, 1, false);
        b.Tube(kInner, -1, 1, true);
        b.Ring(kInner, 0.5f, 1, true);
        b.Ring(kInner, 0.5f, -1, false);
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
