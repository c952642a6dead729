#pragma once
// Fills the in-play progress bar as the character nears the level's end (the object tagged
// "LevelEnding"), measuring the start when play begins; while it knows no level end it looks
// for one every half second. The character is the one named, or the object it sits on; on a
// walking level it is the walker, since the flap character rests there.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform

namespace game {

class GameManager;

class UpdateProgressBar final : public platform::Component {
  public:
    platform::Ref<platform::Image> progressFillbar;
    platform::Ref<platform::Transform> character;  // empty: the object it sits on

    void onFirstFrame() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    void PrepareLevel();
    void UpdateFillAmount();

    float startSqrDistance() const { return startDistance; }

  private:
    platform::Vec3 Traveller() const;

    platform::Ref<GameManager> game;
    platform::Ref<platform::Transform> meta;
    float startDistance = 0;
    float m_timer = 0;
};

}  // namespace game
