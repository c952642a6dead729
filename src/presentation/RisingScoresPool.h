#pragma once
// Ready-made floating labels for points and combo words. Every label is made before the first
// frame; showing one takes the oldest of its kind, so a request never creates anything. A
// combo word appears when defeats come in quick succession.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class RisingText;

class RisingScoresPool final : public platform::Component {
  public:
    // A first-in first-out ring of labels: the front is shown and goes to the back.
    struct LabelQueue {
        std::vector<platform::Ref<RisingText>> labels;
        size_t front = 0;
        RisingText* Rotate();
    };

    static inline platform::Ref<RisingScoresPool> Instance;

    platform::Ref<RisingText> risingScore;
    platform::Ref<RisingText> wordsScore;
    platform::Ref<RisingText> extraWords;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    void Score(int points, platform::Vec3 pos);
    void Killed(platform::Vec3 pos);
    void WordHit(const std::string& txt, platform::Vec3 pos);
    // A gate's change to the stack, "+N" or "-N", rising from pos; no combo counts it.
    void GateChange(int delta, platform::Vec3 pos);

    const LabelQueue& scores() const { return scorePool; }
    const LabelQueue& comboWords() const { return extraWordsPool; }
    const LabelQueue& gateChanges() const { return wordsPool; }
    int32_t comboCount() const { return helpCounter; }

  private:
    void Fill(LabelQueue& queue, const platform::Ref<RisingText>& prefab);

    LabelQueue scorePool;
    LabelQueue wordsPool;
    LabelQueue extraWordsPool;
    int32_t poolSize = 100;
    int32_t helpCounter = 0;
    float lastKill = 0;
    platform::Vec3 multiKillPos;
    bool multiKill = false;
    float timer = 0;
    float helpTimer = 0;

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
