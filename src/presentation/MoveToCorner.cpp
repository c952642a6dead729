/*
 * Flies an icon across the canvas in phases chosen by one timer. Activation puts the icon back at
 * zero and picks the starting phase; onFrame then moves it, and on arrival hides the object, plays
 * the sound and reports to the game manager.
 */
#include "presentation/MoveToCorner.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Random.h"
#include "platform/ui/RectTransform.h"
#include "presentation/UiPlacement.h"

namespace game {

using namespace platform;

// The target's position is read once, here, so a target that moves later is not followed.
void MoveToCorner::onCreate() {
    if (RectTransform* t = target.get()) m_target = UiLocalPosition(t->gameObject());
}

void MoveToCorner::onFirstFrame() {
    game = GameManager::Instance;
}

void MoveToCorner::onActivate() {
    if (!game) game = GameManager::Instance;
    if (RectTransform* r = rect.get()) SetUiLocalPosition(r->gameObject(), Vec3::Zero());
    // Starting at 2 is past both early phases, so during play the icon heads straight for the
    // corner. Starting at 0 gives 0.5 seconds of burst and 0.2 of pause first.
    timer = game && !game->gameOver() ? 2.0f : 0.0f;
    Random& random = Random::Global();
    const auto x = static_cast<float>(random.Range(-400, 400));
    const auto y = static_cast<float>(random.Range(-400, 400));
    randomPos = {x, y, 0};
}

void MoveToCorner::onFrame() {
    RectTransform* r = rect.get();
    if (!r) return;
    GameObject& icon = r->gameObject();
    const float step = speed * Time::deltaTime();
    if (timer < 0.5f) {
        SetUiLocalPosition(icon, Vec3::MoveTowards(UiLocalPosition(icon), randomPos, step));
        timer += Time::deltaTime();
    } else if (timer < 0.7f) {
        timer += Time::deltaTime();
    } else {
        // The timer no longer advances here, so this phase lasts until landing.
        const Vec3 p = Vec3::MoveTowards(UiLocalPosition(icon), m_target, step);
        SetUiLocalPosition(icon, p);
        // The distance is squared: 0.1 means within about 0.32 units.
        if (Vec3::SqrDistance(p, m_target) < 0.1f) {
            gameObject().SetActive(false);
            if (SoundManager* sounds = SoundManager::Instance.get()) sounds->CoinArrive();
            if (GameManager* g = game.get()) g->OnPictureLanded(gameObject(), 1, false);
        }
    }
}

SKIPPERHOP_COMPONENT(MoveToCorner, "MoveToCorner") {
    t.Field("target", &MoveToCorner::target).Doc("the corner it flies to");
    t.Field("speed", &MoveToCorner::speed).Doc("how fast it flies, in canvas units a second");
    t.Field("rect", &MoveToCorner::rect)
        .Doc("its own rectangle, put back at its start each time it is shown");
}

}  // namespace game
