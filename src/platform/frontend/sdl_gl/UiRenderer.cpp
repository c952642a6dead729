/*
 * Draws the world labels and then the UI canvases over the finished 3D frame, as one batch of
 * quads and glyphs. Each Draw gathers the active canvases in sorting order, notes the rectangles
 * their images and texts cover, places the labels that stay clear of those, and last walks each
 * canvas's tree. Positions are screen pixels with y up. The member lists are scratch space that is
 * cleared before each use, while fonts and sprite textures are fetched through fonts_ and
 * sprites_.
 */
#include "platform/frontend/sdl_gl/UiRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// An inactive object cuts off its whole branch. A disabled canvas is only left out itself, and the
// search goes on below it, so a nested canvas can still be found. Parents are listed before their
// children.
void FindCanvases(const Transform& t, std::vector<const Canvas*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (const auto* canvas = t.gameObject().GetComponent<Canvas>()) {
        if (canvas->isActiveAndEnabled()) out.push_back(canvas);
    }
    for (const Transform* child : t.children()) FindCanvases(*child, out);
}

// Where a filled image's radial sweep meets the rectangle's edge.
Vec2 EdgePoint(const Rect& r, float angle) {
    // Angle 0 points up and grows clockwise. The ray stops at whichever side it meets first: in a
    // 100 by 50 rectangle, 90 degrees gives reach 50, the middle of the right side, and 45 degrees
    // gives about 35.4, a point 25 right and 25 up of the centre.
    const Vec2 half = r.size() * 0.5f;
    const Vec2 dir{std::sin(angle), std::cos(angle)};
    // A direction along one axis never meets the sides parallel to it, so 1e9 takes that side out
    // of the minimum and avoids dividing by zero.
    const float reach = std::min(std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : 1e9f,
                                 std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : 1e9f);
    return r.center() + dir * reach;
}

bool IsControl(const GameObject& obj) {
    return obj.GetComponent<Button>() != nullptr || obj.GetComponent<Toggle>() != nullptr;
}

}  // namespace

void UiRenderer::Draw(World& world, const std::filesystem::path& contentRoot, int width, int height,
                      const std::vector<WorldText*>& labels, const LabelCamera& camera) {
    // Kept in a member because DrawImage and DrawText build their file paths from it.
    contentRoot_ = contentRoot;
    canvases_.clear();
    for (const auto& scene : world.scenes()) {
        for (const GameObject* root : scene->roots()) FindCanvases(root->transform(), canvases_);
    }
    // The sort is stable, so canvases with equal orders stay in the order the hierarchy gave, and
    // a nested one is drawn after its parent.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    batch_.Begin(width, height);
    covers_.clear();
    // The covers must be complete before the labels are drawn, since DrawLabels tests against
    // them. The labels in turn go ahead of the canvases, so the UI lies on top.
    for (const Canvas* canvas : canvases_) FindCovers(canvas->transform(), *canvas);
    DrawLabels(labels, camera, width, height);
    for (const Canvas* canvas : canvases_) DrawTree(canvas->transform(), *canvas);
    batch_.End();
}

// What world labels may not show through or peek out around: every picture, panel and text the
// UI draws, and a whole page (an image stretched over its canvas) even while it is see-through, so
// no level label stands over LEVEL FAILED. Only a clear hit area, like TAP TO PLAY's, lets them
// be.
void UiRenderer::FindCovers(const Transform& t, const Canvas& canvas) {
    const GameObject& obj = t.gameObject();
    if (!obj.activeInHierarchy()) return;
    // A nested canvas is in canvases_ itself if it is enabled, and its rectangles are gathered on
    // that turn. Without this they would be added twice.
    if (&t != &canvas.transform() && obj.GetComponent<Canvas>()) return;
    const auto* image = obj.GetComponent<Image>();
    const auto* text = obj.GetComponent<Text>();
    const auto* rt = obj.GetComponent<RectTransform>();
    Rect r;
    if (image && rt && image->isActiveAndEnabled() && rt->ScreenRect(r)) {
        const bool page = rt->anchorMin == Vec2{0, 0} && rt->anchorMax == Vec2{1, 1};
        // A page counts even at alpha 0, because the anchors alone decide it. Other images need an
        // alpha of at least 0.1.
        if (page || image->color.a >= 0.1f) covers_.push_back(r);
    } else if (text && rt && text->isActiveAndEnabled() && !text->text.empty() &&
               text->color.a >= 0.1f && rt->ScreenRect(r)) {
        covers_.push_back(r);
    }
    for (const Transform* child : t.children()) FindCovers(*child, canvas);
}

// Turns a height in the world into a font size by comparing it with the height the camera sees at
// that distance. At distance 10 with a 60 degree view that is about 11.55, so a size of 0.5 on a
// 1000 pixel screen wants 43.3 pixels, which becomes 42 if the limits leave it alone.
int UiRenderer::LabelPixels(float worldSize, float distance, float fieldOfView, int screenHeight) {
    const float h = static_cast<float>(screenHeight);
    const float viewHeight =
        2 * std::max(distance, 0.01f) * std::tan(fieldOfView * 0.5f * Mathf::kPi / 180.0f);
    const float wanted = worldSize / viewHeight * h;
    // Both limits grow with the screen height, so labels keep their proportions at other
    // resolutions. The inner max below keeps the upper limit from falling under the lower one,
    // which std::clamp does not allow.
    const float least = 18.0f * h / static_cast<float>(Screen::kDefaultHeight);
    const float most = 0.06f * h;
    // Even sizes only, so a label moving toward the camera bakes few atlases.
    const int pixels = static_cast<int>(std::clamp(wanted, least, std::max(least, most)));
    return std::max(2, pixels & ~1);
}

void UiRenderer::DrawLabels(const std::vector<WorldText*>& labels, const LabelCamera& camera,
                            int width, int height) {
    // boxes_ and shown_ run in parallel: entry i of each belongs to the same label, so they are
    // cleared and filled together.
    boxes_.clear();
    shown_.clear();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    for (const WorldText* label : labels) {
        if (label->text.empty() || label->size <= 0 || label->color.a <= 0) continue;
        const Vec3 at = label->transform().position();
        const Mat4& m = camera.viewProjection;
        // The clip-space w, worked out first because points behind the camera must be dropped
        // before anything is divided by it. It also goes into the label's box below.
        const float cw = m.At(3, 0) * at.x + m.At(3, 1) * at.y + m.At(3, 2) * at.z + m.At(3, 3);
        if (cw < 0.3f) continue;  // behind the camera or on its lens
        const float cx = m.At(0, 0) * at.x + m.At(0, 1) * at.y + m.At(0, 2) * at.z + m.At(0, 3);
        const float cy = m.At(1, 0) * at.x + m.At(1, 1) * at.y + m.At(1, 2) * at.z + m.At(1, 3);
        // The division by w gives -1 to 1 across the screen, which is mapped to 0 to w and 0 to h.
        // A point straight ahead lands in the middle.
        const Vec2 point{(cx / cw * 0.5f + 0.5f) * w, (cy / cw * 0.5f + 0.5f) * h};
        const int pixels = LabelPixels(label->size, Vec3::Distance(at, camera.position),
                                       camera.fieldOfView, height);
        FontAtlas* font = fonts_.Get("", pixels);
        if (!font) continue;
        font->Require(label->text);
        float widest = 0;
        int lines = 1;
        size_t start = 0;
        // Measures line by line. At the last line find returns npos, which the min turns into the
        // text's size, and that ends the loop.
        for (;;) {
            const size_t end = std::min(label->text.find('\n', start), label->text.size());
            widest = std::max(
                widest, font->Measure(std::string_view(label->text).substr(start, end - start)));
            if (end == label->text.size()) break;
            start = end + 1;
            ++lines;
        }
        const Vec2 size{widest, font->lineHeight() * static_cast<float>(lines)};
        // The block sits on its anchor, above the object rather than sunk into it.
        Vec2 anchor{point.x, point.y + size.y * 0.5f};
        // Labels wholly off the screen are dropped before placing, so they take no room from those
        // that show.
        if (anchor.x + size.x * 0.5f < 0 || anchor.x - size.x * 0.5f > w ||
            anchor.y + size.y * 0.5f < 0 || anchor.y - size.y * 0.5f > h)
            continue;
        // One partly off the side is pulled in whole, to be read.
        anchor.x = std::clamp(anchor.x, size.x * 0.5f, std::max(size.x * 0.5f, w - size.x * 0.5f));
        boxes_.push_back({anchor, size, cw, {}});
        shown_.push_back({label, font});
    }
    // The drawing loop below looks up shown_ by box index, so Place must leave the boxes in the
    // order they were added. The gap is 4 pixels at the default height, shrinks with the screen
    // and stops at 2.
    layout_.Place(boxes_, std::max(2.0f, 4.0f * h / static_cast<float>(Screen::kDefaultHeight)));
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const LabelBox& box = boxes_[i];
        const Rect r{box.centre - box.size * 0.5f, box.centre + box.size * 0.5f};
        // A label stacked past the top of the screen is left out rather than cut.
        if (r.max.y > h || r.min.y < 0) continue;
        // Strict comparisons, so a label that only touches a cover's edge is kept. The smallest
        // overlap hides the whole label.
        const bool covered = std::any_of(covers_.begin(), covers_.end(), [&](const Rect& c) {
            return r.max.x > c.min.x && r.min.x < c.max.x && r.max.y > c.min.y && r.min.y < c.max.y;
        });
        if (covered) continue;
        const WorldText& label = *shown_[i].label;
        const FontAtlas& font = *shown_[i].font;
        quads_.clear();
        float top = r.max.y;
        const float glyphBox = font.ascent() + font.descent();
        // Runs while start <= size, so a text ending in a newline gets its empty last line, the
        // same count the measuring loop made. After the last line, start is size + 1 and the loop
        // ends.
        for (size_t start = 0; start <= label.text.size();) {
            const size_t end = std::min(label.text.find('\n', start), label.text.size());
            const std::string_view line = std::string_view(label.text).substr(start, end - start);
            // Spare line height is split evenly above and below the glyphs. With line height 24,
            // ascent 15 and descent 5, the baseline lies 2 + 15 = 17 below the top.
            const float baseline = top - (font.lineHeight() - glyphBox) * 0.5f - font.ascent();
            // Each line is centred by its own width and rounded to whole pixels, as is the
            // baseline.
            font.Layout(line, std::round(box.centre.x - font.Measure(line) * 0.5f),
                        std::round(baseline), quads_);
            top -= font.lineHeight();
            start = end + 1;
        }
        const float drop = std::max(1.0f, std::round(font.lineHeight() * 0.06f));
        // The same quads are drawn twice, first in black and shifted down and right as a shadow,
        // then in the label's colour. The shadow's alpha follows the label's, so both fade
        // together.
        batch_.Glyphs(quads_, font.texture(), Rgba{0, 0, 0, 0.45f * label.color.a},
                      Vec2{drop * 0.5f, -drop});
        batch_.Glyphs(quads_, font.texture(), label.color, Vec2{});
    }
}

// Draws an object's own components in their stored order and then its children, so children lie
// over their parent and later siblings over earlier ones.
void UiRenderer::DrawTree(const Transform& t, const Canvas& canvas) {
    const GameObject& obj = t.gameObject();
    if (!obj.activeInHierarchy()) return;
    // A nested canvas is drawn in its own turn, by its own sorting order.
    if (&t != &canvas.transform() && obj.GetComponent<Canvas>()) return;
    for (const auto& component : obj.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            DrawImage(*image);
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            DrawText(*text, canvas);
        }
    }
    for (const Transform* child : t.children()) DrawTree(*child, canvas);
}

void UiRenderer::DrawImage(const Image& image) {
    const auto* rt = image.gameObject().GetComponent<RectTransform>();
    Rect r;
    if (!rt || !rt->ScreenRect(r) || image.color.a <= 0) return;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.filled && image.fillMethod == Image::FillMethod::Radial360) {
        constexpr int kSteps = 48;
        // A full circle takes 48 triangles and a part takes its share: fill 0.5 gives 24 steps of
        // 7.5 degrees. At least one step is kept, so the division by steps below is never by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * fill)));
        const float sweep = 2.0f * Mathf::kPi * fill;
        Vec2 previous = EdgePoint(r, 0);
        for (int i = 1; i <= steps; ++i) {
            const Vec2 next = EdgePoint(r, sweep * static_cast<float>(i) / steps);
            // The fan uses the image's colour only; a radial fill returns before any sprite is
            // looked up.
            batch_.Triangle(r.center(), previous, next, image.color);
            previous = next;
        }
        return;
    }
    // A partial fill crops the picture rather than squeezing it: at fill 0.25 a 200 pixel wide
    // image is drawn 50 wide with the first quarter of its texture.
    Vec2 uvMax{1, 1};
    if (image.filled && image.fillMethod == Image::FillMethod::Horizontal) {
        r.max.x = r.min.x + r.size().x * fill;
        uvMax.x = fill;
    } else if (image.filled && image.fillMethod == Image::FillMethod::Vertical) {
        r.max.y = r.min.y + r.size().y * fill;
        uvMax.y = fill;
    }
    // A builtin sprite, or one whose texture comes back as 0, falls through to the plain
    // rectangles below.
    if (const Sprite* sprite = image.sprite.get(); sprite && !sprite->builtin()) {
        if (const GLuint texture = sprites_.Get(contentRoot_, sprite->path())) {
            batch_.Picture(r, texture, image.color, uvMax);
            return;
        }
    }
    if (!IsControl(image.gameObject())) {
        batch_.FillRect(r, image.color);
        return;
    }
    // Controls get soft corners and a drop shadow so they read as something to press.
    const float radius = std::min(std::min(r.size().x, r.size().y) * 0.3f, 36.0f);
    const float drop = std::max(2.0f, r.size().y * 0.05f);
    // With y up, taking drop off both corners moves the shadow down. A control 120 high drops it
    // by 6 pixels.
    Rect shadow{r.min - Vec2{0, drop}, r.max - Vec2{0, drop}};
    batch_.FillRect(shadow, Rgba{0, 0, 0, 0.22f * image.color.a}, radius);
    batch_.FillRect(r, image.color, radius);
}

// Greedy wrapping: words join the line until the next one would make it wider than width. Newlines
// always break. A single word wider than the limit is not split but stands on its own line and
// sticks out.
void UiRenderer::WrapLines(const FontAtlas& font, std::string_view text, float width,
                           std::vector<std::string>& lines) {
    lines.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i < paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', i), paragraph.size());
            const std::string_view word = paragraph.substr(i, space - i);
            std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            // An empty line takes any word, however wide; without that check an overlong word
            // would first push out a blank line.
            if (!line.empty() && font.Measure(candidate) > width) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            i = space + 1;
        }
        // Pushed even when empty, so blank lines in the text keep their height.
        lines.push_back(std::move(line));
        start = end + 1;
    }
}

void UiRenderer::DrawText(const Text& text, const Canvas& canvas) {
    const auto* rt = text.gameObject().GetComponent<RectTransform>();
    Rect r;
    if (text.text.empty() || text.color.a <= 0 || !rt || !rt->ScreenRect(r)) return;
    // Scaled elements (pop-in animations) scale their text with them.
    const float canvasScale = canvas.transform().lossyScale().y;
    // The canvas's own scale is divided out because scaleFactor() brings it in separately below. A
    // canvas scale of 2 and a text scale of 3 give 1.5. A canvas scaled to zero counts as 1, to
    // avoid the division.
    const float elementScale =
        canvasScale != 0 ? text.transform().lossyScale().y / canvasScale : 1.0f;
    const int pixels =
        static_cast<int>(std::lround(text.fontSize * canvas.scaleFactor() * elementScale));
    // Text scaled almost to nothing, as at the start of a pop-in, is skipped before a font is
    // asked for.
    if (pixels < 2) return;
    std::string fontPath;
    if (text.font && !text.font->builtin()) fontPath = (contentRoot_ / text.font->path()).string();
    FontAtlas* font = fonts_.Get(fontPath, pixels);
    if (!font) return;
    font->Require(text.text);

    // Only the width limits the text. A block taller than its rectangle spills evenly over the top
    // and bottom, because it is centred and not cut.
    WrapLines(*font, text.text, r.size().x, lines_);
    const float lineHeight = font->lineHeight();
    const float block = lineHeight * static_cast<float>(lines_.size());
    // Lines centred as a block in the rectangle; each baseline sits a line's ascent below its top.
    float top = r.center().y + block * 0.5f;
    const float glyphBox = font->ascent() + font->descent();
    // quads_ is shared with DrawLabels and may still hold a label's glyphs. All lines collect
    // here, so the whole text goes out in two calls, shadow first.
    quads_.clear();
    for (const std::string& line : lines_) {
        const float lineWidth = font->Measure(line);
        // The left edge holds unless one of the two alignments below replaces it.
        float x = r.min.x;
        if (text.alignment == Text::Alignment::Center) x = r.center().x - lineWidth * 0.5f;
        if (text.alignment == Text::Alignment::Right) x = r.max.x - lineWidth;
        const float baseline = top - (lineHeight - glyphBox) * 0.5f - font->ascent();
        font->Layout(line, std::round(x), std::round(baseline), quads_);
        top -= lineHeight;
    }
    // The shadow falls straight down by a twentieth of the font size, at least 1 pixel: size 40
    // gives 2.
    const float drop = std::max(1.0f, std::round(static_cast<float>(pixels) * 0.05f));
    batch_.Glyphs(quads_, font->texture(), Rgba{0, 0, 0, 0.3f * text.color.a}, Vec2{0, -drop});
    batch_.Glyphs(quads_, font->texture(), text.color, Vec2{});
}

}  // namespace platform
