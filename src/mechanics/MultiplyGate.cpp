#include "mechanics/MultiplyGate.h"

#include "mechanics/StackManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/WorldText.h"
#include "platform/services/Trace.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

using namespace platform;

namespace {

const char* SignName(MultiplyGate::Signum signum) {
    switch (signum) {
        case MultiplyGate::Signum::Plus:
            return "+";
        case MultiplyGate::Signum::Minus:
            return "-";
        case MultiplyGate::Signum::Multiply:
            return "x";
        case MultiplyGate::Signum::Divide:
            return "/";
    }
    return "?";
}

}  // namespace

void MultiplyGate::onCreate() {
    coll = gameObject().GetComponent<Collider>();
    SetText();
}

void MultiplyGate::onEditorValidate() {
    SetText();
}

void MultiplyGate::onActivate() {
    OnMultiply.Add<&MultiplyGate::OnMultiplyEnter>(this);
}

void MultiplyGate::onDeactivate() {
    OnMultiply.Remove<&MultiplyGate::OnMultiplyEnter>(this);
}

void MultiplyGate::SetText() {
    if (amount <= 0) amount = 1;
    WorldText* label = text.get();
    if (noSignum) {
        if (label) label->SetText(std::to_string(amount));
        return;
    }
    if (label) label->SetText(SignName(signum) + std::to_string(amount));
    const bool up = signum == Signum::Plus || signum == Signum::Multiply;
    if (GameObject* plus = plusSprite.get()) plus->SetActive(up);
    if (GameObject* minus = minusSprite.get()) minus->SetActive(!up);
}

void MultiplyGate::OnMultiplyEnter() {
    multiplyTime = Time::time();
}

void MultiplyGate::onOverlapBegin(Collider& other) {
    // Exactly one second after the last firing still counts as locked.
    if (playerLayer.Contains(other.gameObject().layer()) && Time::time() - multiplyTime > 1.0f)
        Trigger();
}

void MultiplyGate::Trigger() {
    OnMultiply.Raise();
    Sum();
}

void MultiplyGate::Sum() {
    if (Collider* c = coll.get()) c->SetEnabled(false);
    StackManager* stack = StackManager::Instance.get();
    if (!stack) return;
    const int32_t before = stack->currentStackAmount;
    const int64_t s = before;
    const int64_t a = amount;
    // Every change goes one unit at a time so each unit gets the stack's own handling (its
    // sound, its shown item, the loss at zero). The loops are bounded by the steps the
    // operation needs, so a stack that does not move as asked cannot hang the game.
    switch (signum) {
        case Signum::Plus:
            for (int64_t i = 0; i < a; ++i) stack->StackUp(1);
            break;
        case Signum::Minus:
            for (int64_t i = 0; i < a; ++i) stack->StackDown(1);
            break;
        case Signum::Multiply: {
            // A product past the 32-bit count is held at its largest value instead of wrapping.
            const int64_t target = std::min<int64_t>(s * a, std::numeric_limits<int32_t>::max());
            if (target >= 1)
                for (int64_t n = target - s; n > 0 && stack->currentStackAmount < target; --n)
                    stack->StackUp(1);
            break;
        }
        case Signum::Divide: {
            // SetText keeps the operand at 1 or more; a divisor changed since is taken as 1.
            const int64_t q = s / std::max<int64_t>(a, 1);
            if (q >= 1) {
                for (int64_t n = s - q; n > 0 && stack->currentStackAmount > q; --n)
                    stack->StackDown(1);
            } else if (s >= 1) {
                for (int64_t i = 0; i < s; ++i) stack->StackDown(1);
            }
            break;
        }
    }
    Trace::Global().WriteLazy("gate", [&] {
        return nlohmann::json{{"gate", gameObject().Path()},
                              {"operation", std::string(SignName(signum)) + std::to_string(amount)},
                              {"before", before},
                              {"after", stack->currentStackAmount}};
    });
}

SKIPPERHOP_COMPONENT(MultiplyGate, "MultiplyGate") {
    t.Field("plusSprite", &MultiplyGate::plusSprite)
        .Doc("shown for an operation that adds or multiplies");
    t.Field("minusSprite", &MultiplyGate::minusSprite)
        .Doc("shown for an operation that takes or divides");
    t.Field("noSignum", &MultiplyGate::noSignum)
        .Doc("the label shows the amount alone, without the operation's sign");
    t.Field("text", &MultiplyGate::text)
        .Doc("the label that shows the operation, \"x2\" or \"+5\"");
    // Each unit of an operation is a stack step with its sound and its item, so the operand is
    // kept where a frame can still afford the steps; 0 or less is shown and applied as 1.
    t.Field("amount", &MultiplyGate::amount)
        .Doc("how many items the operation adds, takes, multiplies or divides by")
        .AtMost(MultiplyGate::kMaxAmount);
    t.Field("signum", &MultiplyGate::signum, {"Plus", "Minus", "Multiply", "Divide"})
        .Doc("the operation the gate applies to the stack");
    t.Field("playerLayer", &MultiplyGate::playerLayer)
        .Doc("the layers whose objects fire the gate (the character's)");
}

}  // namespace game
