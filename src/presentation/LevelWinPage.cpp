/*
 * Turns the player's level number into a view of progress within a group of four. Activation
 * splits the number into a place in the group, which drives the fill segments and the marker, and
 * a group number, which SetImages turns into a pair of neighbouring pictures. The helpers skip
 * empty references, so a page may leave widgets out.
 */
#include "presentation/LevelWinPage.h"

#include "flow/Player.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/math/Int32.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using namespace platform;

namespace {

void SetFill(const Ref<Image>& image, float amount) {
    if (Image* i = image.get()) i->SetFillAmount(amount);
}

// An index past the end is ignored, so particles may hold fewer entries than fillImages.
void SetShown(const std::vector<Ref<GameObject>>& objects, int32_t k, bool shown) {
    if (k < 0 || static_cast<size_t>(k) >= objects.size()) return;
    if (GameObject* o = objects[static_cast<size_t>(k)].get()) o->SetActive(shown);
}

void Show(const Ref<Image>& display, const AssetRef<Sprite>& sprite) {
    if (Image* i = display.get()) i->sprite = sprite;
}

}  // namespace

void LevelWinPage::onActivate() {
    const int32_t level = player ? player->level : 0;
    // The remainder keeps the dividend's sign, so level 0 and below light no marker.
    const int32_t inGroup = WrapSub(level, 1) % 4;
    // Level 6 gives (6 - 1) % 4 = 1: segment 0 is filled, the later ones are emptied and marker 1
    // is lit.
    fillIndex_ = std::max(0, inGroup);
    const auto segments = static_cast<int32_t>(fillImages.size());
    // Between them the two loops put out every segment's marker, so one lit by an earlier showing
    // does not stay on beside the new one.
    for (int32_t k = fillIndex_; k < segments; ++k) {
        SetFill(fillImages[static_cast<size_t>(k)], 0);
        SetShown(particles, k, false);
    }
    for (int32_t k = 0; k < fillIndex_; ++k) {
        SetShown(particles, k, false);
        if (k < segments) SetFill(fillImages[static_cast<size_t>(k)], 1);
    }
    if (inGroup >= 0) SetShown(particles, fillIndex_, true);
    // Rounds up, so levels 5 to 8 are group 2. The remainder repeats every four groups: group 4,
    // levels 13 to 16, passes 0.
    const auto group = static_cast<int32_t>(std::ceil(static_cast<float>(level) / 4.0f));
    SetImages(std::max(0, group) % 4);
    if (Text* t = levelText.get()) t->SetText("Level " + std::to_string(level));
}

void LevelWinPage::SetImages(int i) {
    if (levelImages.empty()) return;
    // The index counts from 1 for the current picture: 2 shows entries 1 and 2. Zero or a value
    // past the end wraps, pairing the last picture with the first.
    if (i >= 1 && static_cast<size_t>(i) < levelImages.size()) {
        Show(currentLevelImage, levelImages[static_cast<size_t>(i - 1)]);
        Show(nextLevelImage, levelImages[static_cast<size_t>(i)]);
    } else {
        Show(nextLevelImage, levelImages.front());
        Show(currentLevelImage, levelImages.back());
    }
}

SKIPPERHOP_COMPONENT(LevelWinPage, "LevelWinPage") {
    t.Field("levelText", &LevelWinPage::levelText).Doc("the label that says \"Level N\"");
    t.Field("levelImages", &LevelWinPage::levelImages)
        .Doc("a picture for each level of a group, by level");
    t.Field("currentLevelImage", &LevelWinPage::currentLevelImage)
        .Doc("shows the picture of the level just won");
    t.Field("nextLevelImage", &LevelWinPage::nextLevelImage)
        .Doc("shows the picture of the next level");
    t.Field("fillImages", &LevelWinPage::fillImages)
        .Doc("one segment of the group's progress bar per level, filled for each behind");
    t.Field("particles", &LevelWinPage::particles)
        .Doc("an effect per segment, shown on the current one");
    t.Field("player", &LevelWinPage::player).Doc("the player whose level number the page shows");
    t.Callable("SetImages", &LevelWinPage::SetImages);
}

}  // namespace game
