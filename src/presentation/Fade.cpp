/*
 * Drives the opacity of an image and its labels through Apply, which writes one shared white
 * colour. Activation makes them transparent if there is an image, and FadeCoro then moves the
 * opacity frame by frame.
 */
#include "presentation/Fade.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

void Fade::onCreate() {
    imgFade = gameObject().GetComponent<Image>();
}

void Fade::onActivate() {
    if (imgFade) Apply(0);
}

// Makes only the image opaque; the labels and a running fade are left as they are.
void Fade::DisableCoro() {
    if (Image* img = imgFade.get()) img->color = Rgba::White();
}

void Fade::Apply(float opacity) {
    const Rgba color{1, 1, 1, opacity};
    if (Image* img = imgFade.get()) img->color = color;
    for (const Ref<Text>& label : textToFade)
        if (Text* t = label.get()) t->color = color;
}

Routine Fade::FadeCoro(bool fadeIn) {
    float v = fadeIn ? 0.0f : 1.0f;
    Apply(v);
    co_await WaitForNextFrame();
    for (;;) {
        v += (fadeIn ? speed : -speed) * Time::deltaTime();
        // Leaves before a value outside 0 to 1 is applied; the exact end value is set after the
        // loop. At speed 2 a fade takes about half a second.
        if (fadeIn ? v > 1 : v < 0) break;
        Apply(v);
        co_await WaitForNextFrame();
    }
    Apply(fadeIn ? 1.0f : 0.0f);
    if (!fadeIn) gameObject().SetActive(false);
}

SKIPPERHOP_COMPONENT(Fade, "Fade") {
    t.Field("textToFade", &Fade::textToFade).Doc("labels faded with the image");
    t.Field("speed", &Fade::speed).Doc("opacity gained or lost per second");
    t.Callable("DisableCoro", &Fade::DisableCoro);
}

}  // namespace game
