#pragma once
// The fonts the front end draws with: font files read once, an atlas made once per size.
// Without a font (or with one that does not load) text uses the default bold sans.

#include "platform/frontend/sdl_gl/FontAtlas.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class FontLibrary {
  public:
    // path: a font file, or empty for the default font. Null only when no font loads at all.
    FontAtlas* Get(const std::string& path, int pixelSize);

    static constexpr const char* kDefaultFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  private:
    const std::vector<unsigned char>* Data(const std::string& path);

    std::map<std::string, std::vector<unsigned char>> files_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace platform
