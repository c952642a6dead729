/*
 * Loads sprite images with stb_image on first request, uploads them as RGBA textures and caches
 * the GL names by path. The GL context must be current both in Get and when the object is
 * destroyed.
 */
#include "platform/frontend/sdl_gl/SpriteTextures.h"

#include "platform/services/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace platform {

SpriteTextures::~SpriteTextures() {
    for (const auto& [path, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
}

GLuint SpriteTextures::Get(const std::filesystem::path& root, const std::string& path) {
    // Failures are cached as 0 too, so an unreadable file is neither retried nor logged again. The
    // key is path alone; root matters only on the first load.
    if (const auto found = textures_.find(path); found != textures_.end()) return found->second;
    GLuint texture = 0;
    int width = 0, height = 0, channels = 0;
    const std::string file = (root / path).string();
    // Rows bottom first, as GL reads them.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 makes stb expand every image to RGBA, matching the upload format below.
    if (unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4)) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
        // GL's default minifying filter expects mipmaps; none are uploaded, so it must be replaced
        // for the texture to be usable.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        stbi_image_free(pixels);
    } else {
        Log::Warning("sprite " + file + " cannot be read (" + stbi_failure_reason() +
                     "); drawn as a rectangle");
    }
    textures_.emplace(path, texture);
    return texture;
}

}  // namespace platform
