/*
 * Copies the GL back buffer into memory, reorders its rows for PNG and saves it through
 * stb_image_write, which is compiled privately into this source. It needs a current GL context and
 * must run before the buffers are swapped, since the back buffer's content is undefined
 * afterwards.
 */
#include "platform/frontend/sdl_gl/Screenshot.h"

#include "platform/frontend/sdl_gl/GlProgram.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace platform {

Status WriteScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        return Fail("cannot write the screenshot '" + path + "': the window has no size");
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    // Rows are read without padding, so each fills exactly the width * 4 bytes reserved for it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top, PNG rows top to bottom; the picture is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from GL row 2.
        const unsigned char* from = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        unsigned char* to = flipped.data() + static_cast<size_t>(y) * row;
        for (size_t x = 0; x < row; x += 4) {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            to[x + 3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        return Fail("cannot write the screenshot '" + path + "'");
    }
    return Ok();
}

}  // namespace platform
