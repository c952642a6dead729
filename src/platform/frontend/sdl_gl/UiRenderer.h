#pragma once
// Draws the UI pages over the world: every active Canvas by sorting order, its Images as
// sprites from their PNG pictures or filled (for buttons, rounded) rectangles, and its Texts in
// hierarchy order.

#include "platform/frontend/sdl_gl/FontLibrary.h"
#include "platform/frontend/sdl_gl/QuadBatch.h"
#include "platform/frontend/sdl_gl/SpriteTextures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Canvas;
class Image;
class Text;
class Transform;
class World;

class UiRenderer {
  public:
    Status Init() { return batch_.Init(); }
    void Draw(World& world, const std::filesystem::path& contentRoot, int width, int height);

    // Words of text broken into lines no wider than width (a word wider than that keeps a
    // line of its own); explicit newlines always break.
    static void WrapLines(const FontAtlas& font, std::string_view text, float width,
                          std::vector<std::string>& lines);

  private:
    void DrawTree(const Transform& t, const Canvas& canvas);
    void DrawImage(const Image& image);
    void DrawText(const Text& text, const Canvas& canvas);

    QuadBatch batch_;
    SpriteTextures sprites_;
    FontLibrary fonts_;
    std::filesystem::path contentRoot_;
    std::vector<const Canvas*> canvases_;
    std::vector<std::string> lines_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace platform
