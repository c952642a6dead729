#pragma once
// The level-won page's picture of progress. Levels come in groups of four: the page shows the
// level about to be played, the pictures of its group and of the next one, a fill segment for
// each level of the group already behind the player and a marker on the current one.

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

class Player;

class LevelWinPage final : public platform::Component {
  public:
    platform::Ref<platform::Text> levelText;
    std::vector<platform::AssetRef<platform::Sprite>> levelImages;
    platform::Ref<platform::Image> currentLevelImage;
    platform::Ref<platform::Image> nextLevelImage;
    std::vector<platform::Ref<platform::Image>> fillImages;
    std::vector<platform::Ref<platform::GameObject>> particles;
    platform::Ref<Player> player;

    void onActivate() override;
    void SetImages(int i);

    int32_t fillIndex() const { return fillIndex_; }

  private:
    int32_t fillIndex_ = 0;
};

}  // namespace game
