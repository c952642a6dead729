#pragma once
// Plays the game's sound effects and most of its vibration: flaps, stack changes, coins picked
// up and coins landing on the counter on request, the level end, win and failure and obstacle
// hits by listening to their events.
// Frequent effects are throttled on the scaled game clock; stack gains climb through an
// ordered set of sounds.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <vector>

namespace platform {
class AudioSource;
}

namespace game {

class SoundManager final : public platform::Component {
  public:
    static inline platform::Ref<SoundManager> Instance;  // reads absent once destroyed

    platform::Ref<platform::AudioSource> stackDownSound;
    platform::Ref<platform::AudioSource> flapSound;
    platform::Ref<platform::AudioSource> levelWin;
    platform::Ref<platform::AudioSource> failSound;
    platform::Ref<platform::AudioSource> buttonClick;
    platform::Ref<platform::AudioSource> hitObstaSound;
    std::vector<platform::Ref<platform::AudioSource>> stackUpSounds;
    std::vector<platform::Ref<platform::AudioSource>> levelEndScreenSound;
    platform::Ref<platform::AudioSource> coinPickupSound;  // may be absent
    platform::Ref<platform::AudioSource> coinArriveSound;  // may be absent

    void onCreate() override;
    // A destroyed instance is no instance: the next one of its kind can take the place.
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void onActivate() override;
    void onDeactivate() override;

    void Flap();
    void StackUp();
    void StackDown();
    void HitObsta();
    void LevelEndScreen();
    void ButtonSound();
    // A coin picked up in the level; a coin picture reaching the counter. A run of coins in
    // one moment plays once.
    void CoinPickup();
    void CoinArrive();
    void StopSounds() {}
    void PlayFootSteps() {}
    void StopFootSteps() {}

    int32_t currentStackUpIndex() const { return stackUpIndex; }
    int32_t currentLvlEndIndex() const { return lvlEndIndex; }

  private:
    void LevelClear();
    void LevelFail();
    void LevelEnd();

    float timer = 0;
    int32_t stackUpIndex = 0;
    int32_t lvlEndIndex = 0;
    float flapTimer = 0;
    float obstaTimer = 0;
    float coinTimer = -1;
    float arriveTimer = -1;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
