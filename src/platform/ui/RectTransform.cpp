/*
 * Finds where a UI element lies on the screen. ScreenRect asks CanvasRect for the rectangle in
 * canvas units and multiplies it by the canvas's scale factor. CanvasRect climbs to the canvas
 * first and then works back down, each level placing itself inside its parent's rectangle and
 * handing on the accumulated scale. Nothing is cached, so a change to a parent shows in the next
 * call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// The rectangle of t in canvas units, with the scale it hands on to its children.
bool CanvasRect(const Transform& t, Rect& out, Vec2& scale) {
    // The canvas ends the climb: its lower left corner is the origin and scaling starts at 1.
    if (auto* canvas = t.gameObject().GetComponent<Canvas>()) {
        out = Rect{{0, 0}, canvas->size()};
        scale = {1, 1};
        return true;
    }
    const Transform* parent = t.parent();
    // The top was reached without meeting a canvas, so there is nothing to measure against.
    if (!parent) return false;
    Rect parentRect;
    // From here scale holds what the parent hands on, until this element's own is multiplied in
    // below.
    if (!CanvasRect(*parent, parentRect, scale)) return false;
    const auto* rt = t.gameObject().GetComponent<RectTransform>();
    if (!rt) {
        out = parentRect;  // plain objects in a UI tree span their parent
        return true;
    }
    const Vec2 parentSize = parentRect.size();
    const Vec2 anchorLo =
        parentRect.min + Vec2{parentSize.x * rt->anchorMin.x, parentSize.y * rt->anchorMin.y};
    const Vec2 anchorHi =
        parentRect.min + Vec2{parentSize.x * rt->anchorMax.x, parentSize.y * rt->anchorMax.y};
    const Vec3 local = t.localScale();
    // Offsets are in the parent's units; the parent's scale applies to them.
    const Vec2 pivotPos = Vec2{anchorLo.x + (anchorHi.x - anchorLo.x) * rt->pivot.x,
                               anchorLo.y + (anchorHi.y - anchorLo.y) * rt->pivot.y} +
                          Vec2{rt->anchoredPosition.x * scale.x, rt->anchoredPosition.y * scale.y};
    // Comes after the pivot is placed, since an element's own scale changes its size but not its
    // offset from the anchors.
    scale = {scale.x * local.x, scale.y * local.y};
    // The anchor span already includes the parents' scale and takes only the local one, while
    // sizeDelta needs the whole product. In a parent 1000 wide at scale 1, anchors and pivot at
    // 0.5, an offset of 10, a sizeDelta of 100 and a local scale of 2 put the pivot at 510 and the
    // edges at 410 and 610.
    const Vec2 size{(anchorHi.x - anchorLo.x) * local.x + rt->sizeDelta.x * scale.x,
                    (anchorHi.y - anchorLo.y) * local.y + rt->sizeDelta.y * scale.y};
    out.min = pivotPos - Vec2{size.x * rt->pivot.x, size.y * rt->pivot.y};
    out.max = out.min + size;
    return true;
}

}  // namespace

bool RectTransform::ScreenRect(Rect& out) const {
    Vec2 scale;
    Rect r;
    Canvas* c = canvas();
    if (!c || !CanvasRect(transform(), r, scale)) return false;
    const float factor = c->scaleFactor();
    // Canvas and screen share the lower left origin, so scaling alone converts the corners.
    out = Rect{r.min * factor, r.max * factor};
    return true;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

SKIPPERHOP_COMPONENT(RectTransform, "RectTransform") {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Doc("lower left anchor, as a share of the parent's rectangle")
        .InRange(Vec2::Zero(), Vec2::One());
    t.Field("anchorMax", &RectTransform::anchorMax)
        .Doc("upper right anchor, as a share of the parent's rectangle")
        .InRange(Vec2::Zero(), Vec2::One());
    t.Field("pivot", &RectTransform::pivot)
        .Doc("the point it is placed and scaled about, as a share of its own size");
    t.Field("sizeDelta", &RectTransform::sizeDelta)
        .Doc("its size beyond the span between its anchors, in canvas pixels");
    t.Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Doc("where its pivot sits from its anchors, in canvas pixels");
}

}  // namespace platform
