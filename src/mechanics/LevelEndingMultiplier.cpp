#include "mechanics/LevelEndingMultiplier.h"

#include "flow/GameManager.h"
#include "flow/SlowMotionEffect.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/services/Trace.h"

#include <algorithm>
#include <string>

namespace game {

using namespace platform;

namespace {

// A flat block would give an endless label; such an axis keeps the label's own size.
float Inverse(float scale) {
    return scale != 0 ? 1 / scale : 1;
}

}  // namespace

void LevelEndingMultiplier::SetUp(bool /*activateCollectible*/) {
    const Vec3 s = transform().localScale();
    // The label lies on the block's top face, so its y runs along the block's z; it stands half
    // its height above the face, so the step itself does not cut it.
    if (WorldText* label = multiplierLabel.get()) {
        label->transform().SetLocalScale({Inverse(s.x), Inverse(s.z), Inverse(s.y)});
        Vec3 at = label->transform().localPosition();
        at.y = 0.5f + 0.5f * label->size * Inverse(s.y);
        label->transform().SetLocalPosition(at);
        label->SetText("x" + std::to_string(multiplyAmount));
    }
    if (MeshRenderer* r = mesh.get()) mat = r->sharedMaterial;
    if (GameObject* c = collectible.get()) c->SetActive(false);
}

void LevelEndingMultiplier::onContactBegin(platform::Collision& collision) {
    if (!collision.gameObject || blink || !playerLayer.Contains(collision.layer)) return;
    // Only a landing from above claims the step: the toucher's origin above the step's.
    if (collision.gameObject->transform().position().y > transform().position().y)
        StartRoutine(BlinkColor());
}

void LevelEndingMultiplier::Collision() {
    StartRoutine(BlinkColor());
}

Routine LevelEndingMultiplier::BlinkColor() {
    const Ref<GameManager> game = GameManager::Instance;
    if (!game || game->gameOver()) co_return;
    blink = true;
    game->SetMultiply(multiplyAmount);
    Trace::Global().WriteLazy("stairClaim", [&] {
        return nlohmann::json{{"step", gameObject().Path()}, {"multiplyAmount", multiplyAmount}};
    });
    const int64_t frame = Time::frameCount();
    bestClaim_ = claimFrame_ == frame ? std::max(bestClaim_, multiplyAmount) : multiplyAmount;
    claimFrame_ = frame;
    co_await WaitForEndOfFrame();
    // A step worth more claimed in the same frame wins instead. A multiplier the level raised
    // before (a row of light bulbs) does not keep a lower step from ending the level.
    if (!game || bestClaim_ > multiplyAmount) co_return;
    game->LevelFinish(true);
    if (SlowMotionEffect* slow = SlowMotionEffect::Instance.get()) slow->SlowMotion();
    for (int j = 0; j < 20; ++j) {
        if (MeshRenderer* r = mesh.get()) r->sharedMaterial = j % 2 == 0 ? mat : white;
        co_await WaitForSeconds(0.2f);
    }
}

SKIPPERHOP_COMPONENT(LevelEndingMultiplier, "LevelEndingMultiplier") {
    t.Field("collectible", &LevelEndingMultiplier::collectible)
        .Doc("the pickup on the step, hidden once the character has claimed it");
    t.Field("mesh", &LevelEndingMultiplier::mesh)
        .Doc("the step's model, whose colour blinks when it is claimed");
    t.Field("white", &LevelEndingMultiplier::white).Doc("the material the step blinks to");
    t.Field("multiplyAmount", &LevelEndingMultiplier::multiplyAmount)
        .Doc("the coin multiplier the step gives when the character lands on it");
    t.Field("multiplierLabel", &LevelEndingMultiplier::multiplierLabel)
        .Doc("the label that shows the multiplier, \"x3\"");
    t.Field("playerLayer", &LevelEndingMultiplier::playerLayer)
        .Doc("the layers whose objects claim the step");
    t.Callable("Collision", &LevelEndingMultiplier::Collision);
}

}  // namespace game
