#pragma once
// A UI text label.

#include "platform/content/AssetTypes.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace platform {

class Text final : public Graphic {
  public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    int fontSize = 32;
    Alignment alignment = Alignment::Center;
    // Without a font the default one is used.
    AssetRef<Font> font;

    Text() { raycastTarget = false; }
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace platform
