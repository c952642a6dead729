/*
 * Runs a reward icon's flight as one routine started on activation: a pause at zero scale, a
 * 25-frame burst in local UI space, another pause, then up to 200 frames of homing in world UI
 * space. Arrival and running out of steps both hide the object before Credit plays the sound and
 * reports the coins to the game manager.
 */
#include "presentation/AnimateToCorner.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/services/Random.h"
#include "presentation/UiPlacement.h"

#include <cmath>

namespace game {

using namespace platform;

namespace {

void Credit(const AnimateToCorner& icon) {
    if (icon.coins == 0) return;
    if (SoundManager* sounds = SoundManager::Instance.get()) sounds->CoinArrive();
    if (GameManager* g = GameManager::Instance.get())
        g->OnPictureLanded(icon.gameObject(), icon.coins, true);
}

}  // namespace

void AnimateToCorner::onActivate() {
    transform().SetLocalScale(Vec3::Zero());
    SetUiLocalPosition(gameObject(), Vec3::Zero());
    StartRoutine(DiamondAnimation());
}

Routine AnimateToCorner::DiamondAnimation() {
    co_await waitHalfSec;
    transform().SetLocalScale({30, 30, 30});
    Random& random = Random::Global();
    const auto x = static_cast<float>(random.Range(-400, 400));
    const auto y = static_cast<float>(random.Range(-400, 400));
    for (int i = 0; i < 25; ++i) {
        const Vec3 p = UiLocalPosition(gameObject());
        // Each frame closes a share of the gap that is left: at 60 frames a second t is 1/6, so
        // after 25 frames about 1% remains.
        const float t = Mathf::Clamp01(Time::deltaTime() * 10);
        SetUiLocalPosition(gameObject(), {Mathf::Lerp(p.x, x, t), Mathf::Lerp(p.y, y, t), 0});
        co_await waitFrame;
    }
    co_await waitHalfSec;
    const int speed = random.Range(3, 10);
    for (int i = 0; i < 200; ++i) {
        // Read again each step, so a moving meter is still met. Without a meter the goal is the
        // icon's own place, so the x gap is 0 and it lands on the first step.
        const Vec3 to = meter ? UiWorldPosition(*meter) : UiWorldPosition(gameObject());
        const float t = Mathf::Clamp01(Time::deltaTime() * static_cast<float>(speed));
        SetUiWorldPosition(gameObject(), Vec3::Lerp(UiWorldPosition(gameObject()), to, t));
        // Only the x coordinates are compared: passing the meter at another height counts.
        if (std::fabs(UiWorldPosition(gameObject()).x - to.x) < 0.1f) {
            gameObject().SetActive(false);
            Credit(*this);
            co_return;
        }
        co_await waitFrame;
    }
    // Out of steps: the coins are credited even though the meter was not reached.
    if (gameObject().activeInHierarchy()) {
        gameObject().SetActive(false);
        Credit(*this);
    }
}

SKIPPERHOP_COMPONENT(AnimateToCorner, "AnimateToCorner") {
    t.Field("meter", &AnimateToCorner::meter)
        .Doc("where it flies to; without one it stays where it is");
    t.Field("coins", &AnimateToCorner::coins)
        .Doc("coins credited when it lands; 0 for an icon that only decorates")
        .AtLeast(0);
}

}  // namespace game
