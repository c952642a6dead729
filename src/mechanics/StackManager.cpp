/*
 * Keeps one running count and mirrors it in the label and in an index-addressed list of item
 * objects taken from the trail. Level events reset the count through Prepare; StackUp and
 * StackDown then move it, and both refresh the label through SetText, which also clamps the count
 * at zero. The game manager is picked up at the first frame, so a stack emptied before that clears
 * without ending a level.
 */
#include "mechanics/StackManager.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "mechanics/RandomSpherePoint.h"
#include "mechanics/SnakeWithRandomSphere.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/math/Int32.h"
#include "platform/render/WorldText.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"

#include <algorithm>
#include <string>

namespace game {

using namespace platform;

void StackManager::onCreate() {
    Instance = this;
}

void StackManager::onFirstFrame() {
    BuildStackList();
    game = GameManager::Instance;
}

void StackManager::onActivate() {
    // Prepare writes absolute values, so a level change that raises both events ends in the same
    // state as one that raises either.
    GameManager::OnNextLevel.Add<&StackManager::Prepare>(this);
    GameManager::OnPrepareLevel.Add<&StackManager::Prepare>(this);
}

void StackManager::onDeactivate() {
    GameManager::OnNextLevel.Remove<&StackManager::Prepare>(this);
    GameManager::OnPrepareLevel.Remove<&StackManager::Prepare>(this);
}

void StackManager::BuildStackList() {
    stackList.clear();
    if (const SnakeWithRandomSphere* trail = snake.get()) {
        stackList.reserve(trail->_beans.size());
        // An empty trail entry still gets an empty slot, so slot i stays the trail's item i.
        for (const Ref<RandomSpherePoint>& item : trail->_beans)
            stackList.emplace_back(item ? &item->gameObject() : nullptr);
    }
    stackListBuilt_ = true;
}

void StackManager::SetSlotActive(int32_t slot, bool active) {
    // Past the trail's items (after "Maximum Stack Reached") there is no object to change.
    if (slot < 0 || static_cast<size_t>(slot) >= stackList.size()) return;
    if (GameObject* item = stackList[static_cast<size_t>(slot)].get()) item->SetActive(active);
}

void StackManager::Prepare() {
    currentStackAmount = startStack;
    fullReported_ = false;
    // A level event can come before the first frame, when the list is not built yet; onFirstFrame
    // later rebuilds it without touching what is shown.
    if (!stackListBuilt_) BuildStackList();
    for (size_t i = 0; i < stackList.size(); ++i)
        SetSlotActive(static_cast<int32_t>(i), static_cast<int64_t>(i) < startStack);
    SetText();
}

void StackManager::StackUp(int amount) {
    if (SoundManager::Instance) SoundManager::Instance->StackUp();
    currentStackAmount = WrapAdd(currentStackAmount, amount);
    // SetText comes before the count is read back, because it lifts a negative sum to 0.
    SetText();
    const int32_t n = currentStackAmount;
    if (n >= 0 && static_cast<size_t>(n) < stackList.size()) {
        SetSlotActive(n, true);
    } else if (!fullReported_) {
        // Once a level: a long run past the trail would otherwise repeat it on every item.
        fullReported_ = true;
        Log::Error("Maximum Stack Reached");
    }
}

void StackManager::StackDown(int amount) {
    if (SoundManager::Instance) SoundManager::Instance->StackDown();
    const int32_t c = currentStackAmount;
    GameManager* gm = game.get();
    // Once the game is over this branch is skipped, so LevelFinish is not called on an ended game;
    // the count falls through below and SetText stops it at 0.
    if (WrapSub(c, amount) <= 0 && !(gm && gm->gameOver())) {
        currentStackAmount = 0;
        SetText();
        if (gm) gm->LevelFinish(false);
        DisableAll();
        return;
    }
    // Only slots that exist: above the trail's items there is nothing to hide.
    const int64_t top = std::min<int64_t>(c, static_cast<int64_t>(stackList.size()) - 1);
    // With a count of 5 and an amount of 2, slots 5 and 4 are hidden and the count becomes 3. The
    // 64-bit arithmetic keeps the subtraction from overflowing, and an empty list gives a top of
    // -1, so the loop does not run.
    const int64_t bottom = std::max<int64_t>(int64_t{c} - amount + 1, 0);
    for (int64_t slot = top; slot >= bottom; --slot)
        SetSlotActive(static_cast<int32_t>(slot), false);
    currentStackAmount = WrapSub(c, amount);
    SetText();
}

// Leaves the label as it is; StackDown has already written the 0 before calling this.
void StackManager::DisableAll() {
    currentStackAmount = 0;
    for (size_t i = 0; i < stackList.size(); ++i) SetSlotActive(static_cast<int32_t>(i), false);
}

void StackManager::SetText() {
    if (currentStackAmount <= 0) currentStackAmount = 0;
    if (WorldText* label = stackText.get()) label->SetText(std::to_string(currentStackAmount));
    Trace::Global().WriteLazy("stack", [&] {
        return nlohmann::json{{"count", currentStackAmount}};
    });
}

SKIPPERHOP_COMPONENT(StackManager, "StackManager") {
    t.Field("stackText", &StackManager::stackText)
        .Doc("the label over the character that shows the stack's count");
    t.Field("stackList", &StackManager::stackList)
        .Doc("the item objects shown for the count, built from the trail's items");
    t.Field("snake", &StackManager::snake).Doc("the trail whose items show the stack");
    t.Field("currentStackAmount", &StackManager::currentStackAmount)
        .Doc("items in the stack now; startStack at each level's start");
    t.Field("startStack", &StackManager::startStack)
        .Doc("items the character starts each level with");
}

}  // namespace game
