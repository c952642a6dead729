#pragma once
// Draws what lies over the world: first the world text labels, projected with the frame's camera
// and laid out so none overlaps another, then every active Canvas by sorting order, its Images as
// sprites from their PNG pictures or filled (for buttons, rounded) rectangles, and its Texts in
// hierarchy order. A label under a page, a picture or a text of the UI is not drawn, so none
// shows through or peeks out around it, nor one that would be cut at the screen's edge.

#include "platform/frontend/sdl_gl/FontLibrary.h"
#include "platform/frontend/sdl_gl/GlMath.h"
#include "platform/frontend/sdl_gl/QuadBatch.h"
#include "platform/frontend/sdl_gl/SpriteTextures.h"
#include "platform/render/LabelLayout.h"
#include "platform/ui/RectTransform.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Canvas;
class Image;
class Text;
class Transform;
class World;
class WorldText;

// The camera the world was drawn with.
struct LabelCamera {
    Mat4 viewProjection;
    Vec3 position;
    float fieldOfView = 60;  // vertical, degrees
};

class UiRenderer {
  public:
    Status Init() { return batch_.Init(); }
    void Draw(World& world, const std::filesystem::path& contentRoot, int width, int height,
              const std::vector<WorldText*>& labels, const LabelCamera& camera);

    // Words of text broken into lines no wider than width (a word wider than that keeps a
    // line of its own); explicit newlines always break.
    static void WrapLines(const FontAtlas& font, std::string_view text, float width,
                          std::vector<std::string>& lines);

    // A world label's line height in pixels: its size in world units seen from distance, held
    // between a readable least and a share of the screen (so one up close never fills it).
    static int LabelPixels(float worldSize, float distance, float fieldOfView, int screenHeight);

  private:
    void FindCovers(const Transform& t, const Canvas& canvas);
    void DrawLabels(const std::vector<WorldText*>& labels, const LabelCamera& camera, int width,
                    int height);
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
    std::vector<Rect> covers_;
    LabelLayout layout_;
    std::vector<LabelBox> boxes_;
    struct Shown {
        const WorldText* label;
        const FontAtlas* font;
    };
    std::vector<Shown> shown_;
};

}  // namespace platform
