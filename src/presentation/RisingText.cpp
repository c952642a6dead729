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
    const float period = 2 * length;
    if (period <= 0) return 0;
    const float r = Mathf::Clamp(t - std::floor(t / period) * period, 0.0f, period);
    return length - std::fabs(r - length);
}

}  // namespace

void RisingText::onActivate() {
    const Vec3 look = lookAtTransform ? lookAtTransform->localEulerAngles() : Vec3::Zero();
    transform().SetLocalEulerAngles(look + Vec3{30, 0, 0});
    timer = 0;
    crds_delta = {0, 1, 0};
    alpha_ = 1;
    life_loss = 0.5f;
    transform().SetPosition(startPosition);
    fontSize_ = 0;
    ShowFontSize();
    if (WorldText* t = text.get()) t->color = {color.r, color.g, color.b, alpha_};
    Setup();
}

void RisingText::Setup() {
    if (WorldText* t = text.get()) {
        if (minus)
            t->SetText(std::to_string(points));
        else if (words)
            t->SetText(word);
        else
            t->SetText("+" + std::to_string(points));
    }
    crds_delta = {0, rise_speed, 0};
    life_loss = 1 / duration;
}

void RisingText::onFrame() {
    const float step = Time::fixedDeltaTime();
    timer += step;
    if (timer < riseDuration) {
        transform().Translate(crds_delta * step);
        if (noise) {
            const float clock = Time::time();
            transform().SetLocalEulerAngles({0, 0, PingPong(clock * noiseFactor, 60) - 30});
            const float side = noiseMovement / 2 - PingPong(clock * noiseMoveFactor, noiseMovement);
            transform().Translate({side, 0, 0});
        }
    } else {
        alpha_ -= Time::deltaTime() * std::fabs(life_loss);
        if (WorldText* t = text.get()) t->color = {color.r, color.g, color.b, alpha_};
    }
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
    t.Field("lookAtTransform", &RisingText::lookAtTransform);
    t.Field("duration", &RisingText::duration).Above(0);  // the fade divides by it
    t.Field("riseDuration", &RisingText::riseDuration);
    t.Field("rise_speed", &RisingText::rise_speed);
    t.Field("scaleSpeed", &RisingText::scaleSpeed);
    t.Field("MaxFontsize", &RisingText::MaxFontsize);
    t.Field("minus", &RisingText::minus);
    t.Field("words", &RisingText::words);
    t.Field("points", &RisingText::points);
    t.Field("word", &RisingText::word);
    t.Field("noise", &RisingText::noise);
    t.Field("noiseFactor", &RisingText::noiseFactor);
    t.Field("noiseMoveFactor", &RisingText::noiseMoveFactor);
    t.Field("noiseMovement", &RisingText::noiseMovement);
    t.Field("text", &RisingText::text);
    t.Field("startPosition", &RisingText::startPosition);
    t.Field("color", &RisingText::color);
    t.Field("globalSpace", &RisingText::globalSpace);
}

}  // namespace game
