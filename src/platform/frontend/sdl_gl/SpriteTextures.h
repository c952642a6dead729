#pragma once
// The GL textures of the sprites the UI draws, read from the content's PNG files on first use
// and kept for the renderer's life. A file that cannot be read is reported once and drawn as
// a plain rectangle.

#include "platform/frontend/sdl_gl/GlProgram.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace platform {

class SpriteTextures {
  public:
    ~SpriteTextures();
    // The texture of the sprite at path (relative to root); 0 when it cannot be read.
    GLuint Get(const std::filesystem::path& root, const std::string& path);

  private:
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace platform
