/*
 * Keeps a running score and writes it to a label after each change. Points count only while
 * Playing holds, which needs the manager found in onFirstFrame and a game that is not over. While
 * active it subscribes to level preparation, which clears the score, the bonus multiplier and the
 * labels.
 */
#include "presentation/ScoreCounter.h"

#include "flow/GameManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/math/Int32.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

using namespace platform;

void ScoreCounter::onFirstFrame() {
    game = GameManager::Instance;
}

void ScoreCounter::onActivate() {
    // Removing first keeps a single subscription even if activation runs twice.
    GameManager::OnPrepareLevel.Remove<&ScoreCounter::OnPrepareLevel>(this);
    GameManager::OnPrepareLevel.Add<&ScoreCounter::OnPrepareLevel>(this);
}

void ScoreCounter::onDeactivate() {
    GameManager::OnPrepareLevel.Remove<&ScoreCounter::OnPrepareLevel>(this);
}

void ScoreCounter::OnPrepareLevel() {
    nearMissMulti = 0;
    score = 0;
    if (Text* t = scoreText.get()) {
        // The label stays blank, not "0", until points are first added.
        t->SetText("");
        t->gameObject().SetActive(true);
    }
    for (const Ref<GameObject>& o : extraScore)
        if (GameObject* g = o.get()) g->SetActive(false);
}

bool ScoreCounter::Playing() const {
    const GameManager* g = game.get();
    return g && !g->gameOver();
}

void ScoreCounter::ShowScore() {
    if (Text* t = scoreText.get()) t->SetText(std::to_string(score));
}

void ScoreCounter::AddScore(int m) {
    if (!Playing()) return;
    score = WrapAdd(score, m);
    ShowScore();
}

void ScoreCounter::ExtraScore(int m, bool /*showTxt*/) {
    if (!Playing()) return;
    // The multiplier grows with each bonus and falls back only at level preparation: three calls
    // with m = 10 award 10, 20 and 30.
    nearMissMulti = WrapAdd(nearMissMulti, 1);
    const int32_t award = WrapMul(m, nearMissMulti);
    if (!extraScore.empty())
        if (GameObject* label = extraScore.front().get()) {
            // Only the first label shows awards; the text is set before it appears.
            if (Text* t = label->GetComponent<Text>()) t->SetText("+" + std::to_string(award));
            label->SetActive(true);
        }
    score = WrapAdd(score, award);
    ShowScore();
}

SKIPPERHOP_COMPONENT(ScoreCounter, "ScoreCounter") {
    t.Field("score", &ScoreCounter::score).Doc("the level's running score; 0 at each start");
    t.Field("scoreText", &ScoreCounter::scoreText).Doc("the label that shows the score");
    t.Field("extraScore", &ScoreCounter::extraScore).Doc("the \"+\" labels that show the bonus");
    t.Callable("AddScore", &ScoreCounter::AddScore);
}

}  // namespace game
