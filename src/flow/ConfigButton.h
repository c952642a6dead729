#pragma once
// The settings panel button: opens and closes the panel of buttons (sound, haptics, ...).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace game {

class ConfigButton final : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> buttons;

    void OpenConfig();
    void CloseConfig();
    void ToggleConfig();
    bool open() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace game
