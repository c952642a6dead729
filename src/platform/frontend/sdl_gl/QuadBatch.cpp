/*
 * Collects coloured triangles on the CPU and draws them in call order with a single shader. Begin
 * sets the program, projection and blending, the drawing methods append six vertices per quad or
 * three per triangle, and Flush uploads and draws what has gathered, at End or when Use sees
 * another texture. Init must succeed first. Flush does not set the program or blending again, so
 * other GL drawing between Begin and End would disturb the batch.
 */
#include "platform/frontend/sdl_gl/QuadBatch.h"

#include "platform/frontend/sdl_gl/GlMath.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

constexpr float kSolid = 1e6f;  // half size that makes the rounded-rectangle test always pass

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec2 aExtra;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vExtra;
void main() {
    vUv = aPosUv.zw;
    vColor = aColor;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = uProjection * vec4(aPosUv.xy, 0.0, 1.0);
}
)";

// The last vertex value picks the mode: 2 a tinted picture, 1 a glyph whose red channel is
// coverage, 0 a shape. For shapes d is the distance in pixels to the rounded outline, negative
// inside. With half size 50 by 20 and radius 10, the point (50, 0) gives q = (10, -10), d = 0 and
// coverage 0.5; one pixel further in, d is -1 and coverage 1.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vExtra;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float coverage;
    if (vExtra.y > 1.5) {
        vec4 texel = texture(uTexture, vUv);
        fragColor = vec4(vColor.rgb * texel.rgb, vColor.a * texel.a);
        return;
    } else if (vExtra.y > 0.5) {
        coverage = texture(uTexture, vUv).r;
    } else {
        float radius = vExtra.x;
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace

QuadBatch::~QuadBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

Status QuadBatch::Init() {
    // Built first, so a shader failure returns before any buffer exists.
    if (Status built = program_.Build(kVertex, kFragment); !built) return built;
    projection_ = program_.Uniform("uProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Each attribute pointer records the buffer bound at that moment, so the binding has to come
    // before them.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 4, offsetof(Vertex, x));
    attribute(1, 4, offsetof(Vertex, r));
    attribute(2, 4, offsetof(Vertex, lx));
    attribute(3, 2, offsetof(Vertex, radius));
    glBindVertexArray(0);
    return Ok();
}

void QuadBatch::Begin(int width, int height) {
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);
    const Mat4 projection = Mat4::Ortho(static_cast<float>(width), static_cast<float>(height));
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection.data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a factor of one so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    texture_ = 0;
    // Vertices left from a batch that was never ended are dropped.
    vertices_.clear();
}

void QuadBatch::Use(GLuint texture) {
    // Pending vertices belong to the old texture and must be drawn before it is replaced. Shapes
    // never sample the texture, so they skip this call and join whichever batch is open.
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

void QuadBatch::FillRect(const Rect& r, Rgba color, float radius) {
    if (color.a <= 0) return;
    const Vec2 half = r.size() * 0.5f;
    // Empty or inverted rectangles leave here, which also keeps the upper bound of the clamp below
    // from falling under zero.
    if (half.x <= 0 || half.y <= 0) return;
    // A 100 by 40 rectangle asked for radius 30 gets 20, half its shorter side.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const auto vertex = [&](float x, float y, float sx, float sy) {
        return Vertex{x,       y,           0,           0,      color.r, color.g, color.b,
                      color.a, sx * half.x, sy * half.y, half.x, half.y,  radius,  0};
    };
    const Vertex a = vertex(r.min.x, r.min.y, -1, -1), b = vertex(r.max.x, r.min.y, 1, -1),
                 c = vertex(r.max.x, r.max.y, 1, 1), d = vertex(r.min.x, r.max.y, -1, 1);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::Gradient(const Rect& r, Rgba bottom, Rgba top) {
    const auto vertex = [&](float x, float y, Rgba c) {
        // Position 0 inside a half size of kSolid makes d about minus a million, so coverage is 1
        // throughout and edges are not smoothed.
        return Vertex{x, y, 0, 0, c.r, c.g, c.b, c.a, 0, 0, kSolid, kSolid, 0, 0};
    };
    const Vertex a = vertex(r.min.x, r.min.y, bottom), b = vertex(r.max.x, r.min.y, bottom),
                 c = vertex(r.max.x, r.max.y, top), d = vertex(r.min.x, r.max.y, top);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::Triangle(Vec2 a, Vec2 b, Vec2 c, Rgba color) {
    if (color.a <= 0) return;
    for (Vec2 p : {a, b, c}) {
        vertices_.push_back(
            Vertex{p.x, p.y, 0, 0, color.r, color.g, color.b, color.a, 0, 0, kSolid, kSolid, 0, 0});
    }
}

void QuadBatch::Picture(const Rect& r, GLuint texture, Rgba tint, Vec2 uvMax) {
    if (tint.a <= 0) return;
    // Has to precede the insert, or these vertices could be drawn with the previous texture.
    Use(texture);
    const auto vertex = [&](float x, float y, float u, float v) {
        // The final 2 selects the picture mode; the shape values are unused there.
        return Vertex{x, y, u, v, tint.r, tint.g, tint.b, tint.a, 0, 0, 0, 0, 0, 2};
    };
    const Vertex a = vertex(r.min.x, r.min.y, 0, 0), b = vertex(r.max.x, r.min.y, uvMax.x, 0),
                 c = vertex(r.max.x, r.max.y, uvMax.x, uvMax.y),
                 d = vertex(r.min.x, r.max.y, 0, uvMax.y);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::Glyphs(const std::vector<GlyphQuad>& quads, GLuint texture, Rgba color,
                       Vec2 offset) {
    if (color.a <= 0 || quads.empty()) return;
    Use(texture);
    for (const GlyphQuad& q : quads) {
        const auto vertex = [&](float x, float y, float u, float v) {
            // The offset moves a finished layout, so one set of quads can be drawn again
            // elsewhere, such as for a shadow.
            return Vertex{x + offset.x,
                          y + offset.y,
                          u,
                          v,
                          color.r,
                          color.g,
                          color.b,
                          color.a,
                          0,
                          0,
                          0,
                          0,
                          0,
                          1};
        };
        const Vertex a = vertex(q.x0, q.y0, q.u0, q.v0), b = vertex(q.x1, q.y0, q.u1, q.v0),
                     c = vertex(q.x1, q.y1, q.u1, q.v1), d = vertex(q.x0, q.y1, q.u0, q.v1);
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
}

void QuadBatch::End() {
    Flush();
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    // Unit 0 is the one Begin gave to uTexture.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replacing the whole store lets the driver keep the old one for draws still in progress.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace platform
