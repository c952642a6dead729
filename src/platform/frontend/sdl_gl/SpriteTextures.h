#pragma once
// Sprite files as GL textures, loaded on first use and kept. A sprite is drawn as a shape:
// its alpha channel is the coverage, tinted by the image's colour, so one white picture
// serves every colour a designer gives it.

#include "platform/frontend/sdl_gl/GlProgram.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace platform {

class SpriteTextures {
  public:
    SpriteTextures() = default;
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;
    ~SpriteTextures();

    // The texture of the file, or 0 (with one warning) when it cannot be read.
    GLuint Get(const std::filesystem::path& file);

  private:
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace platform
