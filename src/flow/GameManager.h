#pragma once
// The hub of the game's flow: which page is shown, starting and finishing levels, the coins
// of a level and the bonus of the level-end multiplier, the failure streak behind the
// skip-level button, the two analytics reports per level and saving progress. Every step is
// announced through six static events the rest of the game listens to.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/Statics.h"

#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Text;
class Button;
class Toggle;
}  // namespace platform

namespace game {

class ConfigButton;
class Player;

using GameDelegate = platform::Event;

class GameManager final : public platform::Component {
  public:
    enum class PageState : int32_t { MainMenu = 0, Play = 1, LevelWin = 2, GameOver = 3 };

    static inline platform::Ref<GameManager> Instance;  // reads absent once destroyed
    static inline GameDelegate OnNextLevel{"GameManager.OnNextLevel"};
    static inline GameDelegate OnPrepareLevel{"GameManager.OnPrepareLevel"};
    static inline GameDelegate OnLevelWin{"GameManager.OnLevelWin"};
    static inline GameDelegate OnLevelEnd{"GameManager.OnLevelEnd"};
    static inline GameDelegate OnLevelFail{"GameManager.OnLevelFail"};
    static inline GameDelegate OnCollectCoin{"GameManager.OnCollectCoin"};

    // Designer references.
    platform::Ref<platform::GameObject> tutorialDedo;
    platform::Ref<platform::GameObject> TapToPlay;
    platform::Ref<platform::GameObject> skipLevelButton;
    platform::Ref<platform::GameObject> LevelwinCanvas;
    platform::Ref<platform::GameObject> MainMenuCanvas;
    platform::Ref<platform::GameObject> progressCanvas;
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::GameObject> GameOverCanvas;
    platform::Ref<ConfigButton> configBtn;
    platform::Ref<platform::Text> coinsText;
    platform::Ref<platform::Text> levelEndCoinsAmount;
    platform::Ref<platform::Text> currentLevelCoinsText;  // may be absent
    platform::Ref<platform::Text> multiplierText;
    // The win page's multiplier row (its caption and multiplierText), hidden after a win that
    // reached no multiplier: a chest, finish line or runner win pays its coins as they are,
    // and "x0" beside them would read as a fault.
    std::vector<platform::Ref<platform::GameObject>> multiplierLine;
    platform::Ref<platform::Text> totalAmountText;
    platform::Ref<platform::Button> NextLevelButton;
    platform::Ref<platform::Text> highscore;
    platform::Ref<Player> player;
    int32_t levelFailCounter = 0;
    platform::Ref<platform::Toggle> vibrationButton;
    std::vector<platform::Ref<platform::GameObject>> coinImages;
    // Pictures that fly to the coin counter after a win, each bringing one held-back bonus coin
    // (MoveToCorner icons); without any the held-back coins are credited at once.
    std::vector<platform::Ref<platform::GameObject>> flyingCoins;
    int32_t lvlMultiplier = 0;

    bool gameOver() const { return gameOver_; }
    void SetGameOver(bool value) { gameOver_ = value; }

    void onCreate() override;
    // A destroyed instance is no instance: the next one of its kind can take the place.
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void onFirstFrame() override;

    void StartGame();
    void LevelFinish(bool win);
    void LevelEndingCoins();
    void SetMultiply(int amount);
    void OnCoinCollect(int amount, bool showImage);
    // A reward picture reached the coin counter with its coins: one of flyingCoins brings a
    // held-back bonus coin while any is held back; any other picture credits as a collect.
    void OnPictureLanded(const platform::GameObject& picture, int amount, bool showImage);
    void SetPageState(PageState state);
    // SetPageState for UI controls, which pass the page's number.
    void SetPageStateByNumber(int state);
    void NextLevel();
    void SkipLevel();
    void PlayAgain();
    void DEBUGlevel();
    void LevelFailed();
    void Prepare();
    void OnNoVibration();
    void ChangeSound();

    // Read-only views for tests and the dump.
    int32_t currentLevelCoins() const { return currentLevelCoins_; }
    int32_t coinIndex() const { return coinIndex_; }
    bool vibration() const { return vibration_; }
    int32_t score() const { return score_; }
    // Bonus coins still on their way to the counter as coin pictures.
    int32_t heldBackCoins() const { return heldBackCoins_; }
    // The page last set; the menu until the first is.
    PageState pageState() const { return page_; }

  private:
    platform::Routine SpawnLevelEndCoins(int c);
    void CreditCoins(int amount, bool showImage, bool heldBack);
    // Credits at once the coins still in flight and hides their pictures.
    void DeliverHeldBackCoins();
    // Saves the progress with the coins still in flight counted, so quitting loses none.
    void SaveProgress();
    void ShowNumber(const platform::Ref<platform::Text>& label, int32_t value);
    void SetShown(const platform::Ref<platform::GameObject>& obj, bool shown);

    bool gameOver_ = false;
    bool vibration_ = false;
    int32_t currentLevelCoins_ = 0;
    int32_t coinIndex_ = 0;
    float endTimer_ = 0;
    int32_t maxImageCoins_ = 50;
    static constexpr std::string_view kVibrationKey = "vibration";
    static constexpr std::string_view kVolumeKey = "volume";

    platform::WaitForSeconds waitSec_{1.0f};
    platform::WaitForSeconds betweenCoins_{0.05f};
    platform::WaitForNextFrame nextFrame_;
    platform::RoutineHandle spawnCoins_;
    int32_t heldBackCoins_ = 0;
    bool prepare_ = false;
    PageState page_ = PageState::MainMenu;
    // The level's haul (its coins plus the bonus) on a win; the best one is the high score.
    int32_t score_ = 0;

    static inline platform::StaticReset reset_{[] {
        Instance = nullptr;
        for (GameDelegate* e : {&OnNextLevel, &OnPrepareLevel, &OnLevelWin, &OnLevelEnd,
                                &OnLevelFail, &OnCollectCoin})
            e->Clear();
    }};
};

}  // namespace game
