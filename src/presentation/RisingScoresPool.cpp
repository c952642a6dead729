/*
 * Serves floating labels from three rings filled once in onFirstFrame, and turns quick defeats
 * into combo words. A request rotates its ring, writes the label's fields and then activates it,
 * since RisingText reads them on activation. Score and Killed share one counter; Killed arms a
 * combo and onFrame shows the word after a short lull.
 */
#include "presentation/RisingScoresPool.h"

#include "platform/content/Instantiate.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "presentation/RisingText.h"

#include <array>
#include <cstdlib>

namespace game {

using namespace platform;

namespace {

const std::array<std::string, 5> kComboWords = {"Combo x2", "Combo x3", "Combo x4", "Combo x5",
                                                "Godlike"};

}  // namespace

// The label stays in the ring, so no step hands it back. With 100 labels, request 101 gets the
// first again, even if it is still showing. An empty ring gives null.
RisingText* RisingScoresPool::LabelQueue::Rotate() {
    if (labels.empty()) return nullptr;
    RisingText* label = labels[front].get();
    front = (front + 1) % labels.size();
    return label;
}

void RisingScoresPool::onCreate() {
    // A second pool destroys its own object and leaves Instance pointing at the first.
    if (Instance) {
        World::Current().Destroy(gameObject());
        return;
    }
    Instance = this;
}

void RisingScoresPool::onFirstFrame() {
    // The two arrays are matched by index. Copies of wordsScore serve gate changes and copies of
    // extraWords serve combo words.
    const Ref<RisingText>* prefabs[] = {&risingScore, &wordsScore, &extraWords};
    LabelQueue* queues[] = {&scorePool, &wordsPool, &extraWordsPool};
    // Set before the loop below makes its copies, and only where the prefab names no transform of
    // its own.
    for (const Ref<RisingText>* prefab : prefabs)
        if (RisingText* p = prefab->get(); p && !p->lookAtTransform)
            p->lookAtTransform = transform();
    for (LabelQueue* q : queues) q->labels.reserve(static_cast<size_t>(poolSize));
    for (int32_t n = 0; n < poolSize; ++n)
        for (size_t k = 0; k < 3; ++k) Fill(*queues[k], *prefabs[k]);
}

void RisingScoresPool::Fill(LabelQueue& queue, const Ref<RisingText>& prefab) {
    RisingText* p = prefab.get();
    if (!p) return;
    GameObject& copy = Instantiate(p->gameObject(), &transform());
    copy.SetActive(false);
    queue.labels.push_back(copy.GetComponent<RisingText>());
}

void RisingScoresPool::Score(int points, Vec3 pos) {
    // Counted before the check, so a negative score shows no label but still adds to the combo
    // count.
    ++helpCounter;
    if (points < 0) return;
    if (RisingText* label = scorePool.Rotate()) {
        label->startPosition = pos;
        label->points = points;
        label->gameObject().SetActive(true);
    }
}

void RisingScoresPool::WordHit(const std::string& txt, Vec3 pos) {
    if (RisingText* label = extraWordsPool.Rotate()) {
        // Only the text is filled in: the label shows it if its words flag is already set and
        // minus is clear.
        label->word = txt;
        label->startPosition = pos + Vec3{0, 4, 0};
        label->gameObject().SetActive(true);
    }
}

void RisingScoresPool::GateChange(int delta, Vec3 pos) {
    if (delta == 0) return;
    if (RisingText* label = wordsPool.Rotate()) {
        label->words = true;
        label->minus = false;
        // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart in
        // 32 bits.
        label->word = (delta > 0 ? "+" : "-") + std::to_string(std::abs(int64_t{delta}));
        // Gains in green, losses in red.
        label->color = delta > 0 ? Rgba{0.55f, 1, 0.45f, 1} : Rgba{1, 0.42f, 0.36f, 1};
        label->startPosition = pos;
        // Switching it off first makes activation run again when the ring returns a label that is
        // still showing.
        label->gameObject().SetActive(false);
        label->gameObject().SetActive(true);
    }
}

void RisingScoresPool::Killed(Vec3 pos) {
    multiKillPos = pos;
    ++helpCounter;
    // Each defeat restarts the 0.2 second wait, so a run of defeats ends in one word with the
    // final count.
    timer = 0;
    const float now = Time::time();
    if (helpCounter >= 2 && now - lastKill < 1.0f) {
        helpTimer = 0;
        multiKill = true;
    }
    lastKill = now;
}

void RisingScoresPool::onFrame() {
    if (multiKill) {
        timer += Time::deltaTime();
        if (timer > 0.2f) {
            timer = 0;
            // Counts 2 to 6 map to entries 0 to 4: 2 gives "Combo x2" and 6 gives "Godlike". The
            // range check keeps the index inside the array.
            if (helpCounter >= 2 && helpCounter <= 6)
                WordHit(kComboWords[static_cast<size_t>(helpCounter - 2)], multiKillPos);
            helpCounter = 0;
            multiKill = false;
        }
        return;
    }
    // Runs only while no combo is pending, and clears the count each time it passes 2 seconds.
    helpTimer += Time::deltaTime();
    if (helpTimer > 2.0f) {
        helpTimer = 0;
        helpCounter = 0;
    }
    timer = 0;
}

SKIPPERHOP_COMPONENT(RisingScoresPool, "RisingScoresPool") {
    t.Field("risingScore", &RisingScoresPool::risingScore).Doc("the label copied for points");
    t.Field("wordsScore", &RisingScoresPool::wordsScore).Doc("the label copied for combo words");
    t.Field("extraWords", &RisingScoresPool::extraWords).Doc("the label copied for extra words");
}

}  // namespace game
