#pragma once
// Batched 2D drawing in screen pixels (origin bottom left, y up): filled and rounded
// rectangles, triangles and glyph runs, flushed whenever the texture changes.

#include "platform/frontend/sdl_gl/FontAtlas.h"
#include "platform/frontend/sdl_gl/GlProgram.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

namespace platform {

class QuadBatch {
  public:
    ~QuadBatch();
    Status Init();

    void Begin(int width, int height);
    // A rectangle with corners rounded by radius pixels (0: square), edges smoothed.
    void FillRect(const Rect& r, Rgba color, float radius = 0);
    // A rectangle shading from bottom to top.
    void Gradient(const Rect& r, Rgba bottom, Rgba top);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Rgba color);
    // A texture over r, tinted; uvMax below 1 crops it from the left or bottom (fills).
    void Picture(const Rect& r, GLuint texture, Rgba tint, Vec2 uvMax = {1, 1});
    void Glyphs(const std::vector<GlyphQuad>& quads, GLuint texture, Rgba color, Vec2 offset);
    void End();

  private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hx, hy;  // position inside the rounded rectangle, its half size
        float radius, textured;
    };
    void Use(GLuint texture);
    void Flush();

    GlProgram program_;
    GLint projection_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace platform
