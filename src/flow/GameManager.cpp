/*
 * Runs the game's flow from menu to play to win or fail page, and keeps the coin accounts.
 * SetPageState shows a page's objects and applies its side effects; StartGame, LevelFinish,
 * NextLevel and PlayAgain lead into it, the first three also raising events for other components.
 * gameOver_, cleared by the Play page, makes LevelFinish act once per level. Collected coins go
 * straight to the player, but part of a win's bonus waits in heldBackCoins_ until its pictures
 * land, and SaveProgress counts that part in.
 */
#include "flow/GameManager.h"

#include "flow/ConfigButton.h"
#include "flow/Player.h"
#include "flow/SaveSystem.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Int32.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/Trace.h"
#include "platform/services/WakeLock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <string>

namespace game {

using namespace platform;

namespace {

// Sums and products of the level's counts wrap like the 32-bit integers they are.
int32_t Wrap(int64_t value) {
    // The 64-bit parameter lets callers add or multiply without signed overflow first: 2147483647
    // + 1 comes back as -2147483648.
    return WrapInt32(value);
}

const char* PageName(GameManager::PageState state) {
    switch (state) {
        case GameManager::PageState::MainMenu:
            return "MainMenu";
        case GameManager::PageState::Play:
            return "Play";
        case GameManager::PageState::LevelWin:
            return "LevelWin";
        case GameManager::PageState::GameOver:
            return "GameOver";
    }
    return "?";
}

}  // namespace

void GameManager::ShowNumber(const Ref<Text>& label, int32_t value) {
    if (Text* t = label.get()) t->SetText(std::to_string(value));
}

void GameManager::SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.get()) o->SetActive(shown);
}

void GameManager::onCreate() {
    Time::SetTargetFrameRate(60);
    // The sound and vibration switches are the player's settings and last across runs; the
    // save file is not the place for them.
    StoredSettings& settings = StoredSettings::Global();
    // A player with no stored choice starts with vibration and sound on. The volume below is
    // snapped to off or full, so 0.3 becomes 0 and 0.7 becomes 1.
    vibration_ = settings.GetInt(kVibrationKey, 1) != 0;
    Haptics::SetEnabled(vibration_);
    AudioListener::SetVolume(settings.GetFloat(kVolumeKey, 1.0f) < 0.5f ? 0.0f : 1.0f);
    if (Instance) {
        World::Current().Destroy(gameObject());
    } else {
        Instance = this;
        gameOver_ = true;
        World::Current().DontDestroyOnLoad(gameObject());
    }
    if (Player* p = player.get()) p->LoadPlayer();
    if (Player* p = player.get()) {
        ShowNumber(highscore, p->highscore);
        ShowNumber(coinsText, p->coins);
    }
    // The tick shows that vibration is on.
    if (Toggle* t = vibrationButton.get()) t->SetIsOnWithoutNotify(vibration_);
}

void GameManager::onFirstFrame() {
    // The menu page raises OnPrepareLevel, so it waits for the first frame, when listeners have
    // had their creation and activation to subscribe.
    SetPageState(PageState::MainMenu);
}

// Hides every page first and then shows what the new state needs, so no caller has to know which
// page was open.
void GameManager::SetPageState(PageState state) {
    page_ = state;
    SetShown(MainMenuCanvas, false);
    SetShown(progressCanvas, false);
    SetShown(LevelwinCanvas, false);
    SetShown(GameOverCanvas, false);
    SetShown(TapToPlay, false);
    if (ConfigButton* c = configBtn.get()) c->CloseConfig();
    Player* p = player.get();
    // LevelFinish raises failCounter before it comes here, so the button appears with the second
    // fail in a row.
    SetShown(skipLevelButton, p && p->failCounter > 1);
    Trace::Global().WriteLazy("page", [&] { return nlohmann::json{{"page", PageName(state)}}; });
    // A phone stays lit while a level is played, and may dim on the menus.
    WakeLock::Hold(state == PageState::Play);

    switch (state) {
        case PageState::MainMenu:
            // Leaving the win page may cut the coin flight short, so whatever is still held back
            // is credited before the menu shows.
            DeliverHeldBackCoins();
            lvlMultiplier = 0;
            if (Text* t = levelText.get()) {
                t->SetText(p && p->tutorialPlayed ? "Level " + std::to_string(p->level)
                                                  : "Tutorial");
            }
            gameOver_ = true;
            SetShown(MainMenuCanvas, true);
            // prepare_ keeps further visits to the menu from raising the event here again until a
            // Play page clears it.
            if (!prepare_) {
                OnPrepareLevel.Raise();
                prepare_ = true;
            }
            SetShown(TapToPlay, true);
            break;
        case PageState::Play:
            prepare_ = false;
            currentLevelCoins_ = 0;
            SetShown(progressCanvas, true);
            gameOver_ = false;
            break;
        case PageState::LevelWin:
            SetShown(LevelwinCanvas, true);
            break;
        case PageState::GameOver:
            SetShown(progressCanvas, true);
            SetShown(GameOverCanvas, true);
            break;
    }
}

void GameManager::StartGame() {
    currentLevelCoins_ = 0;
    // gameOver_ is normally still true while these listeners run. The Play page then clears
    // currentLevelCoins_ once more, so coins credited by a listener do not count towards the
    // level.
    OnNextLevel.Raise();
    SetPageState(PageState::Play);
    Analytics::ReportGameStarted(std::to_string(player ? player->level : 0));
}

// The order matters: the report uses the level just played, the page needs the updated fail count,
// and the final save must hold the new level, fail count and high score.
void GameManager::LevelFinish(bool win) {
    if (gameOver_) return;
    const float now = Time::time();
    // Also ignores a second finish within half a second of the last, in case gameOver_ has been
    // cleared in between.
    if (now - endTimer_ < 0.5f) return;
    endTimer_ = now;
    // Set before the events, so a listener that reports a finish in turn is ignored.
    gameOver_ = true;
    Trace::Global().WriteLazy("levelFinish", [&] { return nlohmann::json{{"win", win}}; });

    OnLevelEnd.Raise();
    Player* p = player.get();
    // Taken before a win raises the level; the tutorial is reported as level 0.
    const int32_t n = p && p->tutorialPlayed ? p->level : 0;
    Analytics::ReportGameFinished(win, static_cast<float>(n), std::to_string(n));

    if (win) {
        LevelEndingCoins();
        if ((p = player.get())) {
            p->failCounter = 0;
            levelFailCounter = 0;
            p->tutorialPlayed = true;
            p->level = Wrap(int64_t{p->level} + 1);
        }
        OnLevelWin.Raise();
        SetPageState(PageState::LevelWin);
    } else {
        OnLevelFail.Raise();
        if ((p = player.get())) p->failCounter = SaturatingCount(p->failCounter, 1);
        SetPageState(PageState::GameOver);
        levelFailCounter = Wrap(int64_t{levelFailCounter} + 1);
    }
    if ((p = player.get()) && score_ > p->highscore) {
        p->highscore = score_;
        ShowNumber(highscore, score_);
    }
    SaveProgress();
}

// Writes the total as if the held-back coins had landed: 110 credited and 20 in flight are saved
// as 130, so closing the game during the flight loses none.
void GameManager::SaveProgress() {
    PlayerData data(player);
    data.coins = SaturatingCount(data.coins, heldBackCoins_);
    SaveSystem::SavePlayerData(data);
}

// Every held-back coin gets a flying picture of its own that credits it on landing; a picture
// is shown again only once it has landed.
Routine GameManager::SpawnLevelEndCoins(int c) {
    co_await waitSec_;
    // The empty check guards the remainder below. Pictures are used in rotation: with 5 of them, i
    // = 7 takes the one at index 2.
    for (int i = 0; i < c && !flyingCoins.empty(); ++i) {
        const Ref<GameObject>& picture = flyingCoins[static_cast<size_t>(i) % flyingCoins.size()];
        while (picture && picture->activeSelf()) co_await nextFrame_;
        SetShown(picture, true);
        co_await betweenCoins_;
    }
    if (NextLevelButton) NextLevelButton->gameObject().SetActive(true);
    spawnCoins_ = {};
}

// Ends the coin flight early and credits the rest at once. Coins move from held back to credited
// without changing their sum, so SaveProgress would write the same total before and after.
void GameManager::DeliverHeldBackCoins() {
    if (heldBackCoins_ == 0) return;
    // Stopped before the pictures are hidden, or the routine could show another one afterwards.
    StopRoutine(spawnCoins_);
    spawnCoins_ = {};
    // A picture still in flight is hidden here and its coin is one of those credited now.
    for (const Ref<GameObject>& picture : flyingCoins) SetShown(picture, false);
    if (Player* p = player.get()) {
        p->coins = SaturatingCount(p->coins, heldBackCoins_);
        ShowNumber(coinsText, p->coins);
    }
    heldBackCoins_ = 0;
}

// Works out a win's coins. With 10 level coins and multiplier 3 the bonus is 30 and the total 40;
// the 10 were credited as they were collected, so only the bonus is added here.
void GameManager::LevelEndingCoins() {
    ShowNumber(currentLevelCoinsText, currentLevelCoins_);
    GameObject* nextButton = NextLevelButton ? &NextLevelButton->gameObject() : nullptr;
    if (nextButton) nextButton->SetActive(false);
    const int32_t bonus = Wrap(int64_t{lvlMultiplier} * int64_t{currentLevelCoins_});
    const int32_t total = Wrap(int64_t{bonus} + currentLevelCoins_);
    ShowNumber(levelEndCoinsAmount, bonus);
    ShowNumber(totalAmountText, total);
    score_ = total;
    // Up to maxImageCoins of the bonus arrive as coin pictures; the rest is credited now.
    DeliverHeldBackCoins();
    // Earlier held-back coins have just been credited, so the count can be overwritten below. With
    // a limit of 20, a bonus of 30 holds 20 back; a bonus of 0 or less holds nothing.
    const int32_t held = bonus > 0 ? std::min(maxImageCoins_, bonus) : 0;
    Player* p = player.get();
    // Credits 30 - 20 = 10 in that case. A negative bonus, possible when the product wraps,
    // credits 0 rather than taking coins away.
    if (p) p->coins = SaturatingCount(p->coins, int64_t{bonus} - (bonus > 0 ? held : bonus));
    heldBackCoins_ = p ? held : 0;
    // Without pictures no landing would bring the coins in.
    if (heldBackCoins_ > 0 && flyingCoins.empty()) DeliverHeldBackCoins();
    SaveProgress();
    if (p) ShowNumber(coinsText, p->coins);
    if (Text* t = multiplierText.get()) t->SetText("x" + std::to_string(lvlMultiplier));
    for (const Ref<GameObject>& part : multiplierLine) SetShown(part, lvlMultiplier > 0);
    if (NextLevelButton) NextLevelButton->gameObject().SetActive(true);
    if (heldBackCoins_ > 0) spawnCoins_ = StartRoutine(SpawnLevelEndCoins(heldBackCoins_));
}

// Keeps the highest multiplier of the level: 2, then 5, then 3 leaves 5. The menu page sets it
// back to 0.
void GameManager::SetMultiply(int amount) {
    if (lvlMultiplier < amount) lvlMultiplier = amount;
}

void GameManager::OnCoinCollect(int amount, bool showImage) {
    CreditCoins(amount, showImage, false);
}

// Tells a bonus picture from an ordinary coin by identity: its landing counts as held back only
// while coins are outstanding and the picture is one of flyingCoins.
void GameManager::OnPictureLanded(const GameObject& picture, int amount, bool showImage) {
    bool heldBack = false;
    if (heldBackCoins_ > 0) {
        for (const Ref<GameObject>& flying : flyingCoins) heldBack |= flying.get() == &picture;
    }
    CreditCoins(amount, showImage, heldBack);
}

// Common end of both coin paths. During play it updates the pictures and counts and raises the
// event; after the finish it also plays a haptic and may save.
void GameManager::CreditCoins(int amount, bool showImage, bool heldBack) {
    if (showImage && !coinImages.empty()) {
        const auto count = static_cast<int64_t>(coinImages.size());
        // coinIndex_ turns negative once it wraps, and a C++ remainder keeps the sign; adding
        // count corrects that: with 5 images, -1 becomes 4.
        const auto index = static_cast<size_t>(((int64_t{coinIndex_} % count) + count) % count);
        SetShown(coinImages[index], true);
        coinIndex_ = Wrap(int64_t{coinIndex_} + 1);
    }
    // An amount of 0 may still show a picture but changes no total and raises no event.
    if (amount == 0) return;
    currentLevelCoins_ = Wrap(int64_t{currentLevelCoins_} + amount);
    if (Player* p = player.get()) {
        p->coins = SaturatingCount(p->coins, amount);
        ShowNumber(coinsText, p->coins);
    }
    OnCollectCoin.Raise();
    if (!gameOver_) return;
    Haptics::Play(HapticPreset::RigidImpact);
    // Only a held-back picture's landing brings one of the held-back coins. The save counts
    // those still in flight, so any coin after the finish may be saved at once; the pictures'
    // own landings are saved together once the last one is in.
    if (heldBack) heldBackCoins_ = std::max(0, heldBackCoins_ - std::max(amount, 0));
    if (!heldBack || heldBackCoins_ == 0) SaveProgress();
}

void GameManager::NextLevel() {
    OnPrepareLevel.Raise();
    SetPageState(PageState::MainMenu);
}

void GameManager::SkipLevel() {
    if (Player* p = player.get()) p->level = Wrap(int64_t{p->level} + 1);
    SaveProgress();
    NextLevel();
}

// After a loss this offers the same level number again, and the menu page prepares the level anew
// because Play cleared prepare_.
void GameManager::PlayAgain() {
    SetPageState(PageState::MainMenu);
}

void GameManager::DEBUGlevel() {
    if (Player* p = player.get()) {
        p->failCounter = 0;
        p->level = Wrap(int64_t{p->level} + 1);
    }
    NextLevel();
}

void GameManager::LevelFailed() {
    if (Player* p = player.get()) p->failCounter = SaturatingCount(p->failCounter, 1);
}

void GameManager::Prepare() {
    OnPrepareLevel.Raise();
}

void GameManager::OnNoVibration() {
    if (vibration_) {
        vibration_ = false;
        Haptics::SetEnabled(false);
    } else {
        vibration_ = true;
        Haptics::SetEnabled(true);
        // Played after enabling, so the player can feel that vibration is back.
        Haptics::Play(HapticPreset::Success);
    }
    // Written at once, so a run that is killed keeps the switch too.
    StoredSettings::Global().SetInt(kVibrationKey, vibration_ ? 1 : 0);
    StoredSettings::Global().Save();
}

void GameManager::ChangeSound() {
    AudioListener::SetVolume(AudioListener::volume() < 0.5f ? 1.0f : 0.0f);
    StoredSettings::Global().SetFloat(kVolumeKey, AudioListener::volume());
    StoredSettings::Global().Save();
}

// Entry for content, which passes a plain number; it is range-checked before the cast, so only 0
// to 3 go on to SetPageState from here.
void GameManager::SetPageStateByNumber(int state) {
    if (state < 0 || state > 3) {
        Log::Misuse("GameManager", "SetPageState: no page " + std::to_string(state) + "; ignored");
        return;
    }
    SetPageState(static_cast<PageState>(state));
}

SKIPPERHOP_COMPONENT(GameManager, "GameManager") {
    t.Field("tutorialDedo", &GameManager::tutorialDedo)
        .Doc("not used in play; kept so older content loads");
    t.Field("TapToPlay", &GameManager::TapToPlay)
        .Doc("the \"tap to play\" prompt, shown while a level waits for its first tap");
    t.Field("skipLevelButton", &GameManager::skipLevelButton)
        .Doc("the skip button on the fail page, shown after two fails in a row");
    t.Field("LevelwinCanvas", &GameManager::LevelwinCanvas)
        .Doc("the page shown when a level is won");
    t.Field("MainMenuCanvas", &GameManager::MainMenuCanvas)
        .Doc("the menu shown before a level starts");
    t.Field("progressCanvas", &GameManager::progressCanvas)
        .Doc("the in-play page: the progress bar and counters");
    t.Field("levelText", &GameManager::levelText).Doc("the label that shows the level's number");
    t.Field("GameOverCanvas", &GameManager::GameOverCanvas)
        .Doc("the page shown when a level is lost");
    t.Field("configBtn", &GameManager::configBtn)
        .Doc("the settings button, closed whenever a level starts");
    t.Field("coinsText", &GameManager::coinsText).Doc("the label of the player's coin total");
    t.Field("levelEndCoinsAmount", &GameManager::levelEndCoinsAmount)
        .Doc("the win page's label of the bonus coins (level coins times the multiplier)");
    t.Field("currentLevelCoinsText", &GameManager::currentLevelCoinsText)
        .Doc("the label of the coins picked up in this level");
    t.Field("multiplierText", &GameManager::multiplierText)
        .Doc("the win page's label of the multiplier reached, \"x3\"");
    t.Field("multiplierLine", &GameManager::multiplierLine)
        .Doc(
            "the win page's multiplier row (caption and value), hidden after a win that reached "
            "no multiplier (a chest, finish line or runner), whose bonus is 0");
    t.Field("totalAmountText", &GameManager::totalAmountText)
        .Doc("the win page's label of the level's coins and bonus together");
    t.Field("NextLevelButton", &GameManager::NextLevelButton)
        .Doc("the win page's button to the next level");
    t.Field("highscore", &GameManager::highscore).Doc("the label of the player's best score");
    t.Field("player", &GameManager::player)
        .Doc(
            "the player's progress and settings, loaded at the start and saved at each level's "
            "end");
    t.Field("levelFailCounter", &GameManager::levelFailCounter)
        .Doc("levels lost in a row; a win clears it");
    t.Property("gameOver", &GameManager::gameOver, &GameManager::SetGameOver)
        .Doc("whether the level has ended, won or lost");
    t.Field("vibrationButton", &GameManager::vibrationButton)
        .Doc("the haptics switch, set from the player's setting");
    t.Field("coinImages", &GameManager::coinImages)
        .Doc("pictures of coins, one shown at random on the win page; must not be empty")
        .NotEmpty();
    t.Field("flyingCoins", &GameManager::flyingCoins)
        .Doc("pictures that fly to the coin counter after a win, each bringing one bonus coin");
    t.Field("lvlMultiplier", &GameManager::lvlMultiplier)
        .Doc("the coin multiplier the level reached (bulbs, staircase); 0 at each start");
    t.Callable("StartGame", &GameManager::StartGame);
    t.Callable("SetPageState", &GameManager::SetPageStateByNumber);
    t.Callable("NextLevel", &GameManager::NextLevel);
    t.Callable("SkipLevel", &GameManager::SkipLevel);
    t.Callable("PlayAgain", &GameManager::PlayAgain);
    t.Callable("DEBUGlevel", &GameManager::DEBUGlevel);
    t.Callable("LevelFailed", &GameManager::LevelFailed);
    t.Callable("Prepare", &GameManager::Prepare);
    t.Callable("OnNoVibration", &GameManager::OnNoVibration);
    t.Callable("ChangeSound", &GameManager::ChangeSound);
}

}  // namespace game
