#pragma once
// The level's running score in a label, with a growing bonus award shown on a "+" label.
// Every level preparation clears it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace game {

class GameManager;

class ScoreCounter final : public platform::Component {
  public:
    int32_t score = 0;
    platform::Ref<platform::Text> scoreText;
    std::vector<platform::Ref<platform::GameObject>> extraScore;

    void onFirstFrame() override;
    void onActivate() override;
    void onDeactivate() override;

    void AddScore(int m);
    void ExtraScore(int m, bool showTxt);
    void OnPrepareLevel();

  private:
    bool Playing() const;
    void ShowScore();

    platform::Ref<GameManager> game;
    int32_t nearMissMulti = 0;
};

}  // namespace game
