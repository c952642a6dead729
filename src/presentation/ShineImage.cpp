/*
 * Sweeps a rectangle along one axis in an endless loop, from startPos to the mirrored coordinate
 * and back to the start at once. onCreate finds the rectangle on its own object; without one,
 * onFrame does nothing.
 */
#include "presentation/ShineImage.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace platform;

void ShineImage::onCreate() {
    rect = gameObject().GetComponent<RectTransform>();
    if (RectTransform* r = rect.get()) r->anchoredPosition = startPos;
}

void ShineImage::onFrame() {
    RectTransform* r = rect.get();
    if (!r) return;
    const float step = moveSpeed * Time::deltaTime();
    if (moveUp) {
        if (r->anchoredPosition.y > -startPos.y) r->anchoredPosition = startPos;
        r->anchoredPosition.y += step;
    } else {
        // From x = -300 the sweep runs until x passes 300, then restarts. The starting coordinate
        // on the swept axis must be negative, or the end already lies behind the start.
        if (r->anchoredPosition.x > -startPos.x) r->anchoredPosition = startPos;
        r->anchoredPosition.x += step;
    }
}

SKIPPERHOP_COMPONENT(ShineImage, "ShineImage") {
    t.Field("moveUp", &ShineImage::moveUp).Doc("sweep upward rather than across");
    t.Field("stopOnGameOver", &ShineImage::stopOnGameOver)
        .Doc("not used in play; kept so older content loads");
    t.Field("moveSpeed", &ShineImage::moveSpeed)
        .Doc("how fast it sweeps, in canvas pixels a second");
    t.Field("startPos", &ShineImage::startPos)
        .Doc("where each sweep starts; it ends at the mirrored point");
}

}  // namespace game
