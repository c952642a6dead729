// skipperhop_make_icons: scales a picture of the game's own art into the hicolor icon theme's
// folders, DIR/NxN/apps/NAME.png for each size given.
//   skipperhop_make_icons SOURCE.png DIR NAME SIZE...

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Exit codes tell the caller what went wrong: 2 for bad arguments, 1 for a picture that cannot be
// read or an icon that cannot be written. Sizes are taken in order and the first failure ends the
// run, so icons written before it stay on disk.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: skipperhop_make_icons SOURCE.png DIR NAME SIZE...\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    // Asking for four channels gives RGBA whatever the file holds, which the resize and the write
    // below both count on.
    stbi_uc* source = stbi_load(argv[1], &width, &height, &channels, 4);
    if (!source) {
        std::fprintf(stderr, "skipperhop_make_icons: cannot read '%s' (%s)\n", argv[1],
                     stbi_failure_reason());
        return 1;
    }
    int status = 0;
    for (int i = 4; i < argc && status == 0; ++i) {
        const std::string text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        // The whole argument must be a number: "48px" stops the parse early and fails the end
        // test. The range also bounds the buffer, at 4 MB for 1024.
        if (ec != std::errc() || end != text.data() + text.size() || size < 1 || size > 1024) {
            std::fprintf(stderr, "skipperhop_make_icons: '%s' is not an icon size\n", argv[i]);
            status = 2;
            break;
        }
        std::vector<unsigned char> icon(static_cast<size_t>(size) * size * 4);
        // Channel 3 is named as alpha, so only the colours go through the sRGB curve. A picture
        // that isn't square is stretched.
        stbir_resize_uint8_srgb(source, width, height, 0, icon.data(), size, size, 0, 4, 3, 0);
        const std::filesystem::path folder =
            std::filesystem::path(argv[2]) / (text + "x" + text) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / (std::string(argv[3]) + ".png")).string();
        if (error || !stbi_write_png(file.c_str(), size, size, 4, icon.data(), size * 4)) {
            std::fprintf(stderr, "skipperhop_make_icons: cannot write '%s'\n", file.c_str());
            status = 1;
        }
    }
    stbi_image_free(source);
    return status;
}
