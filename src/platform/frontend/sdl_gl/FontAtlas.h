#pragma once
// One font rasterised at one pixel size into a GL texture (Latin-1), with line metrics and
// glyph quads for laying out text. Pixel coordinates have y up, as the screen's do.

#include "platform/frontend/sdl_gl/GlProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y up
    float u0, v0, u1, v1;
};

class FontAtlas {
  public:
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // ttf must stay alive while the atlas is baked; pixelSize is the em size. Null when the
    // font data is not a font.
    static std::unique_ptr<FontAtlas> Bake(const std::vector<unsigned char>& ttf, int pixelSize);

    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline, positive
    float lineHeight() const { return lineHeight_; }
    GLuint texture() const { return texture_; }

    // Width of a line of UTF-8 text in pixels.
    float Measure(std::string_view line) const;
    // Appends the quads of a line starting at x on the baseline y.
    void Layout(std::string_view line, float x, float baseline, std::vector<GlyphQuad>& out) const;

  private:
    FontAtlas() = default;
    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen, stb's y down
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph& GlyphOf(uint32_t codepoint) const;

    std::vector<Glyph> glyphs_;  // codepoints kFirst ..
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    GLuint texture_ = 0;
};

// Decodes one UTF-8 code point from text at i and advances i; bad bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace platform
