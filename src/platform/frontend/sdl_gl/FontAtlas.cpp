/*
 * Packs the glyphs of code points 32 to 255 into one texture and lays out text from them. Bake()
 * is the only way to get an atlas; Measure() and Layout() then decode a line with NextCodepoint()
 * and look up each glyph, so both advance the pen alike. Baking and destroying an atlas need the
 * GL context to be current.
 */
#include "platform/frontend/sdl_gl/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace platform {

namespace {
constexpr uint32_t kFirst = 32;
constexpr uint32_t kLast = 255;
// Has to lie within kFirst..kLast itself, since GlyphOf() indexes with it unchecked.
constexpr uint32_t kFallback = '?';
}  // namespace

// The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 gives 3, then
// (3 << 6) | 0x29 = 0xE9. i must be below text.size() on entry.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call starts with it and a valid
        // character after a broken one survives.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<unsigned char>& ttf, int pixelSize) {
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return nullptr;
    const float size = static_cast<float>(pixelSize);
    constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
    std::vector<stbtt_packedchar> packed(kCount);
    std::vector<unsigned char> bitmap;
    int side = 256;
    for (;; side *= 2) {
        // Doubles the side from 256 until all glyphs fit, packing afresh each time; gives up
        // beyond 4096.
        if (side > 4096) return nullptr;
        bitmap.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pack;
        // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pack, bitmap.data(), side, side, 0, 1, nullptr)) return nullptr;
        const bool fits = stbtt_PackFontRange(&pack, ttf.data(), 0, STBTT_POINT_SIZE(size),
                                              static_cast<int>(kFirst), kCount, packed.data());
        stbtt_PackEnd(&pack);
        if (fits) break;
    }

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    // stb gives the descent as negative. Ascent 800, descent -200 and gap 0 at scale 0.02 become
    // 16, 4 and a line height of 20.
    atlas->descent_ = static_cast<float>(-descent) * scale;
    atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    const float inv = 1.0f / static_cast<float>(side);
    for (const stbtt_packedchar& p : packed) {
        atlas->glyphs_.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * inv, p.y0 * inv,
                                  p.x1 * inv, p.y1 * inv, p.xadvance});
    }

    glGenTextures(1, &atlas->texture_);
    glBindTexture(GL_TEXTURE_2D, atlas->texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(uint32_t codepoint) const {
    if (codepoint < kFirst || codepoint > kLast) codepoint = kFallback;
    return glyphs_[codepoint - kFirst];
}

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
            // Flips stb's y: a glyph top at -10 on baseline 100 lands at 110. v0 and v1 swap along
            // with it, or the glyph would be upside down.
            out.push_back(
                {x + g.x0, baseline - g.y1, x + g.x1, baseline - g.y0, g.u0, g.v1, g.u1, g.v0});
        }
        x += g.advance;
    }
}

}  // namespace platform
