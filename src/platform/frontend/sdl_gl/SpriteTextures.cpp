#include "platform/frontend/sdl_gl/SpriteTextures.h"

#include "platform/services/Log.h"

#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_IF_UNUSED
#include <stb/stb_image.h>

namespace platform {

SpriteTextures::~SpriteTextures() {
    for (auto& [path, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
}

GLuint SpriteTextures::Get(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(key.c_str(), &width, &height, &channels, 4);
    GLuint texture = 0;
    if (!pixels) {
        Log::Warning("sprite '" + key + "' cannot be read (" + stbi_failure_reason() +
                     "); drawn as a plain rectangle");
    } else {
        // Rows go bottom up in GL; the alpha channel is the shape.
        std::vector<unsigned char> coverage(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                coverage[static_cast<size_t>(height - 1 - y) * width + x] =
                    pixels[(static_cast<size_t>(y) * width + x) * 4 + 3];
        stbi_image_free(pixels);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     coverage.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    textures_.emplace(key, texture);
    return texture;
}

}  // namespace platform
