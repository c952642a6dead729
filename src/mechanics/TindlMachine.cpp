/*
 * Runs the drain and the bump as two routines held apart by flags. Player contact starts
 * HitMachine, which repeats once a frame until health runs out, the game ends or contact ends;
 * each pass starts Bump if none is running. hitting holds off a second drain and is cleared only
 * when contact ends, while bumping is cleared by Bump itself when its animation completes.
 */
#include "mechanics/TindlMachine.h"

#include "flow/GameManager.h"
#include "mechanics/StackManager.h"
#include "mechanics/TindlePool.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/WorldText.h"
#include "platform/services/Trace.h"

#include <string>

namespace game {

using namespace platform;

namespace {

constexpr float kBumpSeconds = 0.05f;
constexpr float kBumpScale = 1.2f;

}  // namespace

void TindlMachine::onFirstFrame() {
    // Each bump is measured from this resting scale, so repeated bumps do not add up.
    startScale = transform().localScale();
    _stackManager = StackManager::Instance;
    game = GameManager::Instance;
    SetHealthText();
}

void TindlMachine::onEditorValidate() {
    SetHealthText();
}

void TindlMachine::onContactBegin(Collision& collision) {
    if (!playerLayer.Contains(collision.layer)) return;
    const RoutineHandle started = StartRoutine(HitMachine());
    // A second contact while one drain runs ends at once; the running drain keeps its handle.
    if (World::Current().routines().IsRunning(started)) hitRoutine_ = started;
}

void TindlMachine::onContactEnd(Collision& collision) {
    if (!playerLayer.Contains(collision.layer)) return;
    hitting = false;
    StopRoutine(hitRoutine_);
}

Routine TindlMachine::HitMachine() {
    if (hitting) co_return;
    hitting = true;
    for (;;) {
        // Read again on each pass, because StackDown can lose the level partway through the drain;
        // the machine then stays in place instead of counting as cleared. With health 3, three
        // passes take one item each and the fourth finds 0 and removes the machine.
        const bool over = game && game->gameOver();
        if (health <= 0 || over) {
            if (!over) DestroyMachine();
            co_return;
        }
        health -= 1;
        if (StackManager* stack = _stackManager.get()) stack->StackDown(1);
        SetHealthText();
        if (TindlePool::Instance) {
            const Transform* spawn = tindlSpawnPosition.get();
            TindlePool::Instance->SpawnTindle(spawn ? spawn->position() : transform().position());
        }
        if (!bumping) StartRoutine(Bump());
        co_await WaitForEndOfFrame();
    }
}

Routine TindlMachine::Bump() {
    if (bumping) co_return;
    transform().SetLocalScale(startScale);
    bumping = true;
    const Vec3 endScale = startScale * kBumpScale;
    float time = 0;
    while (time < kBumpSeconds) {
        // Time advances before the scale is set and the ratio is clamped, so this half ends
        // exactly on endScale: at 0.02 s a frame, a scale of 1 goes 1.08, 1.16, 1.2.
        time += Time::deltaTime();
        transform().SetLocalScale(
            Vec3::Lerp(startScale, endScale, Mathf::Clamp01(time / kBumpSeconds)));
        co_await WaitForNextFrame();
    }
    time = 0;
    while (time < kBumpSeconds) {
        time += Time::deltaTime();
        transform().SetLocalScale(
            Vec3::Lerp(endScale, startScale, Mathf::Clamp01(time / kBumpSeconds)));
        co_await WaitForNextFrame();
    }
    bumping = false;
}

void TindlMachine::DestroyMachine() {
    Trace::Global().WriteLazy("machineCleared", [&] {
        return nlohmann::json{{"machine", gameObject().Path()}};
    });
    // Deactivated rather than destroyed, so the object and its spent health remain.
    gameObject().SetActive(false);
}

void TindlMachine::SetHealthText() {
    if (WorldText* label = healthText.get()) label->SetText(std::to_string(health));
}

SKIPPERHOP_COMPONENT(TindlMachine, "TindlMachine") {
    t.Field("tindlSpawnPosition", &TindlMachine::tindlSpawnPosition)
        .Doc("where the items the machine eats spill out");
    t.Field("healthText", &TindlMachine::healthText).Doc("the label counting its health down");
    t.Field("health", &TindlMachine::health)
        .Doc("items it eats, one a frame, before the character may pass");
    t.Field("playerLayer", &TindlMachine::playerLayer)
        .Doc("the layers whose objects it stops and drains");
}

}  // namespace game
