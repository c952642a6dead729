/*
 * Fades an image by scaling its alpha. The full colour is read once at creation; each activation
 * clears the image and starts a routine that raises the alpha frame by frame, and deactivation
 * puts the full colour back.
 */
#include "presentation/TintFadeIn.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace game {

using namespace platform;

void TintFadeIn::onCreate() {
    if (!tint) tint = gameObject().GetComponent<Image>();
    if (const Image* image = tint.get()) colour_ = image->color;
}

void TintFadeIn::onActivate() {
    if (!tint) return;
    Show(0);
    StartRoutine(Ease());
}

void TintFadeIn::onDeactivate() {
    // Hidden half-way, the page keeps its own colour for the next showing (and for a dump).
    Show(1);
}

// Scales the stored alpha, not the image's current one, so repeated calls don't compound: a stored
// alpha of 0.8 at share 0.5 gives 0.4.
void TintFadeIn::Show(float share) {
    if (Image* image = tint.get())
        image->color = {colour_.r, colour_.g, colour_.b, colour_.a * share};
}

Routine TintFadeIn::Ease() {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await WaitForNextFrame();
        elapsed += Time::unscaledDeltaTime();
        Show(Mathf::SmoothStep(0, 1, elapsed / seconds));
    }
    // Also covers a duration of 0, where the loop never runs.
    Show(1);
}

SKIPPERHOP_COMPONENT(TintFadeIn, "TintFadeIn") {
    t.Field("tint", &TintFadeIn::tint)
        .Doc("the page's background image, eased in from clear; empty: the image on this object");
    t.Field("seconds", &TintFadeIn::seconds)
        .Doc("real seconds the tint takes to reach its colour")
        .Above(0);
}

}  // namespace game
