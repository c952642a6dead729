/*
 * Drives a fill bar from the squared distance between a traveller and the level's end. Preparing a
 * level empties the bar, finds the end and records the starting distance; later frames compare the
 * current distance with it. Preparation runs on the next-level event, or from a timer in onFrame
 * while no end is known.
 */
#include "presentation/UpdateProgressBar.h"

#include "control/ControlScheme.h"
#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace game {

using namespace platform;

void UpdateProgressBar::onFirstFrame() {
    game = GameManager::Instance;
}

void UpdateProgressBar::onActivate() {
    GameManager::OnNextLevel.Add<&UpdateProgressBar::PrepareLevel>(this);
}

// Mirrors onActivate, so the static event holds no handler for this object while it is inactive.
void UpdateProgressBar::onDeactivate() {
    GameManager::OnNextLevel.Remove<&UpdateProgressBar::PrepareLevel>(this);
}

// Used for both the starting and the current distance, so the two are measured from the same kind
// of point.
Vec3 UpdateProgressBar::Traveller() const {
    if (ControlScheme::Any())
        if (const GameObject* walker = World::Current().FindWithTag("Player"))
            return walker->transform().position();
    const Transform* named = character.get();
    return (named ? *named : transform()).position();
}

void UpdateProgressBar::PrepareLevel() {
    if (Image* bar = progressFillbar.get()) bar->SetFillAmount(0);
    GameObject* end = World::Current().FindWithTag("LevelEnding");
    if (!end) return;
    meta = end->transform();
    // Kept squared, despite the name, to match the squared distance it divides in
    // UpdateFillAmount.
    startDistance = Vec3::SqrDistance(Traveller(), meta->position());
}

void UpdateProgressBar::onFrame() {
    if (const GameManager* g = game.get(); !g || g->gameOver()) return;
    if (meta) {
        UpdateFillAmount();
        return;
    }
    // Counts only while no end is known, so the tag search doesn't run every frame.
    m_timer += Time::deltaTime();
    if (m_timer > 0.5f) {
        m_timer = 0;
        PrepareLevel();
    }
}

// The ratio is of squared distances: at half the starting distance the bar is three quarters
// full.
void UpdateProgressBar::UpdateFillAmount() {
    Image* bar = progressFillbar.get();
    const Transform* end = meta.get();
    if (!bar || !end) return;
    const float d2 = Vec3::SqrDistance(Traveller(), end->position());
    // Below a squared distance of 0.1, about 0.32 units, the bar snaps to full, so the character
    // need not reach the end's exact position.
    bar->SetFillAmount(d2 < 0.1f ? 1.0f : 1.0f - d2 / startDistance);
}

SKIPPERHOP_COMPONENT(UpdateProgressBar, "UpdateProgressBar") {
    t.Field("progressFillbar", &UpdateProgressBar::progressFillbar)
        .Doc("the bar filled as the character nears the level's end");
    t.Field("character", &UpdateProgressBar::character)
        .Doc(
            "whose progress is shown (a walking level's Player instead); without it its own "
            "object");
}

}  // namespace game
