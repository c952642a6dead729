/*
 * Turns a font path and pixel size into a shared atlas through two caches, one of file bytes and
 * one of atlases, both of which keep failures so they are not retried.
 */
#include "platform/frontend/sdl_gl/FontLibrary.h"

#include "platform/services/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

namespace {
constexpr int kMinSize = 4;
constexpr int kMaxSize = 256;
}  // namespace

const std::vector<unsigned char>* FontLibrary::Data(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (bytes.empty())
            Log::Warning("font '" + path + "' cannot be read; using the default font");
        it = files_.emplace(path, std::move(bytes)).first;
    }
    // Map entries stay put as others are added, so atlases can keep reading these bytes.
    return it->second.empty() ? nullptr : &it->second;
}

FontAtlas* FontLibrary::Get(const std::string& path, int pixelSize) {
    // Clamped before the key is built, so sizes 300 and 256 share one atlas.
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    const std::string file = path.empty() ? kDefaultFont : path;
    const auto key = std::make_pair(file, pixelSize);
    auto it = atlases_.find(key);
    if (it == atlases_.end()) {
        const std::vector<unsigned char>* data = Data(file);
        std::unique_ptr<FontAtlas> atlas = data ? FontAtlas::Bake(*data, pixelSize) : nullptr;
        if (!atlas && data) Log::Warning("font '" + file + "' is not a TrueType font");
        it = atlases_.emplace(key, std::move(atlas)).first;
    }
    // A failed font borrows the default's atlas at the same size; the default itself is excluded,
    // or its failure would recurse without end.
    if (!it->second && file != kDefaultFont) return Get("", pixelSize);
    return it->second.get();
}

}  // namespace platform
