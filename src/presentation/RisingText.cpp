/*
 * Animates one label from activation to hiding itself. Its owner sets the text, colour and start
 * position first; onActivate then resets the state left from the last showing and Setup writes the
 * text and derives the rates. From there onFrame raises the label until riseDuration, fades it,
 * and deactivates it once its opacity is gone. The font grows alongside, whichever phase is
 * running.
 */
#include "presentation/RisingText.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/WorldText.h"

#include <cmath>

namespace game {

using namespace platform;

namespace {

// Runs 0 -> length -> 0 over a period of twice the length.
float PingPong(float t, float length) {
    // With length 60 the period is 120: t = 50 gives 50, t = 90 gives 30 and t = 150 gives 30
    // again. Using floor keeps the remainder at 0 or above for negative t too, and the clamp
    // absorbs rounding.
    const float period = 2 * length;
    if (period <= 0) return 0;
    const float r = Mathf::Clamp(t - std::floor(t / period) * period, 0.0f, period);
    return length - std::fabs(r - length);
}

}  // namespace

void RisingText::onActivate() {
    const Vec3 look = lookAtTransform ? lookAtTransform->localEulerAngles() : Vec3::Zero();
    transform().SetLocalEulerAngles(look + Vec3{30, 0, 0});
    // Labels are reused, so the timer, opacity and font size must all start over here; an opacity
    // left at 0 would hide the label again in its first frame.
    timer = 0;
    crds_delta = {0, 1, 0};
    alpha_ = 1;
    life_loss = 0.5f;
    transform().SetPosition(startPosition);
    fontSize_ = 0;
    ShowFontSize();
    if (WorldText* t = text.get()) t->color = {color.r, color.g, color.b, alpha_};
    // Comes last because it replaces the provisional rise and fade rates set above with those from
    // the fields.
    Setup();
}

void RisingText::Setup() {
    if (WorldText* t = text.get()) {
        // The order matters: minus wins over words, so a caller that wants its word shown must
        // clear minus.
        if (minus)
            t->SetText(std::to_string(points));
        else if (words)
            t->SetText(word);
        else
            t->SetText("+" + std::to_string(points));
    }
    crds_delta = {0, rise_speed, 0};
    // Opacity lost per second: a duration of 2 gives 0.5, so the fade from 1 takes 2 seconds. The
    // duration must not be 0.
    life_loss = 1 / duration;
}

void RisingText::onFrame() {
    // The rise advances one fixed step per frame, so its length follows the number of frames; the
    // fade below uses the frame's own time.
    const float step = Time::fixedDeltaTime();
    timer += step;
    if (timer < riseDuration) {
        transform().Translate(crds_delta * step);
        if (noise) {
            const float clock = Time::time();
            // Rocks between -30 and 30 degrees, replacing the turn taken on activation. The clock
            // is the global one, so labels with equal settings rock together.
            transform().SetLocalEulerAngles({0, 0, PingPong(clock * noiseFactor, 60) - 30});
            // Centred on zero: a noiseMovement of 1 shifts the label by between -0.5 and 0.5 units
            // each frame.
            const float side = noiseMovement / 2 - PingPong(clock * noiseMoveFactor, noiseMovement);
            transform().Translate({side, 0, 0});
        }
    } else {
        alpha_ -= Time::deltaTime() * std::fabs(life_loss);
        if (WorldText* t = text.get()) t->color = {color.r, color.g, color.b, alpha_};
    }
    // Tested before adding, so the size can pass the limit by less than one step: limit 50 with
    // steps of 20 ends at 60.
    if (fontSize_ < static_cast<float>(MaxFontsize)) {
        fontSize_ += scaleSpeed;
        ShowFontSize();
    }
    if (alpha_ <= 0) gameObject().SetActive(false);
}

void RisingText::ShowFontSize() {
    if (WorldText* t = text.get()) t->size = fontSize_ * kUnitsPerPoint;
}

SKIPPERHOP_COMPONENT(RisingText, "RisingText") {
    t.Field("lookAtTransform", &RisingText::lookAtTransform)
        .Doc("whose turn the label takes, tilted back 30 degrees, when it appears");
    t.Field("duration", &RisingText::duration)
        .Doc("seconds it takes to fade out")
        .Above(0);  // the fade divides by it
    t.Field("riseDuration", &RisingText::riseDuration).Doc("seconds it rises before it fades");
    t.Field("rise_speed", &RisingText::rise_speed).Doc("how fast it rises, in units a second");
    t.Field("scaleSpeed", &RisingText::scaleSpeed)
        .Doc("font size it gains each frame until MaxFontsize");
    t.Field("MaxFontsize", &RisingText::MaxFontsize).Doc("the font size it grows to");
    t.Field("minus", &RisingText::minus).Doc("show the points with a minus sign");
    t.Field("words", &RisingText::words).Doc("show the word rather than the points");
    t.Field("points", &RisingText::points)
        .Doc("the points it shows, with a plus sign unless minus");
    t.Field("word", &RisingText::word).Doc("the word it shows when words is set");
    t.Field("noise", &RisingText::noise).Doc("wobble as it rises");
    t.Field("noiseFactor", &RisingText::noiseFactor).Doc("how fast it rocks, in degrees a second");
    t.Field("noiseMoveFactor", &RisingText::noiseMoveFactor)
        .Doc("how fast it sways sideways, in units a second");
    t.Field("noiseMovement", &RisingText::noiseMovement).Doc("how far it sways sideways, in units");
    t.Field("text", &RisingText::text).Doc("the world label it writes into");
    t.Field("startPosition", &RisingText::startPosition).Doc("where it appears, in world units");
    t.Field("color", &RisingText::color).Doc("the label's colour; its opacity fades");
    t.Field("globalSpace", &RisingText::globalSpace)
        .Doc("not used in play; kept so older content loads");
}

}  // namespace game
