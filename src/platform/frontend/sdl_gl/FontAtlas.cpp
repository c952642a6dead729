/*
 * Lays out a font's glyphs in one texture and turns UTF-8 text into textured quads. Bake fixes
 * each glyph's place and metrics but draws none; Require rasterises the glyphs a text uses on
 * their first need. Measure and Layout read only the metrics, so Require must have seen a text
 * before its quads show anything. Bake, Require and the destructor call OpenGL and need its
 * context current.
 */
#include "platform/frontend/sdl_gl/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>

namespace platform {

namespace {
// Both ends are included, which makes 224 slots. The fallback has to lie between them, since Slot
// subtracts kFirst from it unchecked.
constexpr uint32_t kFirst = 32;
constexpr uint32_t kLast = 255;
constexpr uint32_t kFallback = '?';
}  // namespace

// Decodes one UTF-8 sequence at i, which must be inside text, and moves i past it. A stray
// continuation byte or a broken sequence gives 0xFFFD; i then stops at the byte that did not fit,
// so that byte is read next as a lead.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3
    // A9 that is 3, and then 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// Kept after baking because Require rasterises from it.
struct FontAtlas::Font {
    stbtt_fontinfo info;
};

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Returns null when the font cannot be parsed or its glyphs do not fit a 4096 pixel square.
// stb_truetype keeps a pointer into ttf, not a copy, so the bytes must stay in place for as long
// as Require may draw.
std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<unsigned char>& ttf, int pixelSize) {
    auto font = std::make_unique<Font>();
    if (ttf.empty() ||
        !stbtt_InitFont(&font->info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return nullptr;
    const float size = static_cast<float>(pixelSize);
    constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
    // Where each glyph goes, worked out as stb_truetype packs a font range (its own row
    // packer, one pixel apart), on the smallest square texture that holds them all.
    std::vector<stbrp_rect> rects(kCount);
    stbtt_pack_range range{};
    // Marks the size as em-based, to agree with the em scale computed below; otherwise the packed
    // boxes would not match the glyphs drawn.
    range.font_size = STBTT_POINT_SIZE(size);
    range.first_unicode_codepoint_in_range = static_cast<int>(kFirst);
    range.num_chars = kCount;
    constexpr int kPadding = 1;
    int side = 256;
    for (;; side *= 2) {
        if (side > 4096) return nullptr;
        stbtt_pack_context pack;
        // With no pixel buffer this only works out positions, so trying 256, 512 and so on costs
        // no drawing.
        if (!stbtt_PackBegin(&pack, nullptr, side, side, 0, kPadding, nullptr)) return nullptr;
        stbtt_PackFontRangesGatherRects(&pack, &font->info, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), kCount);
        stbtt_PackEnd(&pack);
        if (std::all_of(rects.begin(), rects.end(),
                        [](const stbrp_rect& r) { return r.was_packed; }))
            break;
    }

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    const float scale = stbtt_ScaleForMappingEmToPixels(&font->info, size);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    atlas->scale_ = scale;
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(-descent) * scale;
    // The font's descent is negative below the baseline: 800, -200 and a gap of 50 make 1050
    // units, or 16.8 pixels at a scale of 0.016.
    atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    // Each glyph's place and metrics as stb_truetype gives them when it rasterises a range;
    // code points the font has no glyph for show its first missing-glyph box.
    const float inv = 1.0f / static_cast<float>(side);
    int missing = -1;
    for (int j = 0; j < kCount; ++j) {
        const stbrp_rect& r = rects[static_cast<size_t>(j)];
        const int glyph = stbtt_FindGlyphIndex(&font->info, static_cast<int>(kFirst) + j);
        // An empty rect marks a repeat of the missing glyph; a blank such as the space still has
        // its padding and is not caught here. The copy keeps the first box's source, so Require
        // draws that box once for all of them.
        if (r.w == 0 && r.h == 0 && missing >= 0) {
            atlas->glyphs_.push_back(atlas->glyphs_[static_cast<size_t>(missing)]);
            continue;
        }
        if (glyph == 0) missing = j;
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&font->info, glyph, &advance, &bearing);
        stbtt_GetGlyphBitmapBox(&font->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        const int left = r.x + kPadding, top = r.y + kPadding;
        const int width = std::max(0, r.w - kPadding), height = std::max(0, r.h - kPadding);
        atlas->glyphs_.push_back(
            {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + width),
             static_cast<float>(y0 + height), static_cast<float>(left) * inv,
             static_cast<float>(top) * inv, static_cast<float>(left + width) * inv,
             static_cast<float>(top + height) * inv, scale * static_cast<float>(advance), left, top,
             width, height, glyph, j, false});
    }
    atlas->font_ = std::move(font);

    // The texture starts clear (the gaps between glyphs stay so), and glyphs arrive in it as
    // texts need them.
    const std::vector<unsigned char> clear(static_cast<size_t>(side) * side, 0);
    glGenTextures(1, &atlas->texture_);
    glBindTexture(GL_TEXTURE_2D, atlas->texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return atlas;
}

// 'A' (65) gives slot 33, while U+20AC is out of range and gives the slot of '?', 31. Control
// characters fall back too, so a line break inside a text would show as '?'.
size_t FontAtlas::Slot(uint32_t codepoint) {
    if (codepoint < kFirst || codepoint > kLast) codepoint = kFallback;
    return codepoint - kFirst;
}

void FontAtlas::Require(std::string_view text) {
    bool bound = false;
    for (size_t i = 0; i < text.size();) {
        // Going through source makes glyphs that share a box share one drawn flag.
        Glyph& glyph = glyphs_[static_cast<size_t>(glyphs_[Slot(NextCodepoint(text, i))].source)];
        if (glyph.drawn) continue;
        // Set before the size check, so blank glyphs are settled as well.
        glyph.drawn = true;
        if (glyph.width <= 0 || glyph.height <= 0) continue;
        pixels_.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
        stbtt_MakeGlyphBitmapSubpixel(&font_->info, pixels_.data(), glyph.width, glyph.height,
                                      glyph.width, scale_, scale_, 0, 0, glyph.index);
        if (!bound) {
            glBindTexture(GL_TEXTURE_2D, texture_);
            // Rows are tightly packed single bytes; under the default alignment of 4, a glyph 7
            // wide would be read as 8 bytes a row and come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            bound = true;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.left, glyph.top, glyph.width, glyph.height, GL_RED,
                        GL_UNSIGNED_BYTE, pixels_.data());
        ++rasterised_;
    }
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(uint32_t codepoint) const {
    return glyphs_[Slot(codepoint)];
}

// Adds up the same advances Layout steps by, without kerning, so the width matches where Layout's
// pen ends.
float FontAtlas::Measure(std::string_view line) const {
    float width = 0;
    for (size_t i = 0; i < line.size();) width += GlyphOf(NextCodepoint(line, i)).advance;
    return width;
}

void FontAtlas::Layout(std::string_view line, float x, float baseline,
                       std::vector<GlyphQuad>& out) const {
    for (size_t i = 0; i < line.size();) {
        const Glyph& g = GlyphOf(NextCodepoint(line, i));
        if (g.x1 > g.x0) {
            // Glyph boxes count y downwards and the quads upwards, hence the swapped y and v: a
            // box from -10 to 2 on baseline 100 spans 98 to 110. Quads are appended, and blanks
            // only move the pen.
            out.push_back(
                {x + g.x0, baseline - g.y1, x + g.x1, baseline - g.y0, g.u0, g.v1, g.u1, g.v0});
        }
        x += g.advance;
    }
}

}  // namespace platform
