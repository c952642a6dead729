#pragma once
// One font rasterised at one pixel size into a GL texture (Latin-1), with line metrics and
// glyph quads for laying out text. Pixel coordinates have y up, as the screen's do. The layout
// of every glyph is fixed when the atlas is made; a glyph is rasterised the first time a text
// needs it (Require), so a new size costs what it shows rather than the whole alphabet.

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

    // ttf must stay alive as long as the atlas: glyphs are rasterised from it as texts need
    // them. pixelSize is the em size. Null when the font data is not a font.
    static std::unique_ptr<FontAtlas> Bake(const std::vector<unsigned char>& ttf, int pixelSize);

    // Rasterises the glyphs of text the atlas has not drawn yet. Measuring needs none of them;
    // drawing a text's quads needs its glyphs required first.
    void Require(std::string_view text);
    // How many glyphs are rasterised so far.
    int rasterised() const { return rasterised_; }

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
        int left, top, width, height;  // its pixels in the texture
        int index;                     // the font's glyph; rasterised at most once
        int source;                    // the entry whose pixels it shows (itself, or the first
                                       // code point without a glyph of its own)
        bool drawn;
    };
    const Glyph& GlyphOf(uint32_t codepoint) const;
    static size_t Slot(uint32_t codepoint);

    std::vector<Glyph> glyphs_;  // codepoints kFirst ..
    struct Font;
    std::unique_ptr<Font> font_;
    float scale_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    GLuint texture_ = 0;
    int rasterised_ = 0;
    std::vector<unsigned char> pixels_;  // one glyph's, on its way to the texture
};

// Decodes one UTF-8 code point from text at i and advances i; bad bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace platform
