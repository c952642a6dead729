/*
 * Gives UI elements and plain objects one way to read and move their positions, choosing by
 * whether a RectTransform is present.
 */
#include "presentation/UiPlacement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace platform;

Vec3 UiLocalPosition(const GameObject& obj) {
    if (const auto* rt = obj.GetComponent<RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    return obj.transform().localPosition();
}

void SetUiLocalPosition(GameObject& obj, Vec3 p) {
    if (auto* rt = obj.GetComponent<RectTransform>()) {
        rt->anchoredPosition = {p.x, p.y};
        return;
    }
    obj.transform().SetLocalPosition(p);
}

Vec3 UiWorldPosition(const GameObject& obj) {
    const auto* rt = obj.GetComponent<RectTransform>();
    Rect r;
    if (!rt || !rt->ScreenRect(r)) return obj.transform().position();
    const Canvas* canvas = rt->canvas();
    // Dividing by the scale factor turns screen units into canvas units: 300 at a factor of 1.5 is
    // 200. A missing canvas or a factor of zero or less counts as 1.
    const float factor = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const Vec2 c = r.center();
    return {c.x / factor, c.y / factor, 0};
}

void SetUiWorldPosition(GameObject& obj, Vec3 p) {
    if (!obj.GetComponent<RectTransform>()) {
        obj.transform().SetPosition(p);
        return;
    }
    const Vec3 now = UiWorldPosition(obj);
    // Shifting by the difference avoids working out pivot and anchors: with the centre at 100, a
    // target of 130 moves an anchored 20 to 50.
    SetUiLocalPosition(obj, UiLocalPosition(obj) + Vec3{p.x - now.x, p.y - now.y, 0});
}

}  // namespace game
