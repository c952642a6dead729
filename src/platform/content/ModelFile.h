#pragma once
// The triangles of a glTF 2.0 model (.gltf with its buffers, or one .glb), flattened into one
// list in the model's own space: every node's transform applied, each vertex carrying its
// normal and its colour (the vertex colour times the material's base colour). Textures are not
// read; the game's models are coloured by their vertices and materials.

#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ModelData {
    static constexpr int kFloatsPerVertex = 10;
    std::vector<float> vertices;  // x y z nx ny nz r g b a per vertex
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

// Whether path names a file this loader reads (by its extension).
bool IsModelFile(std::string_view path);

// The model in the file, or one line saying what is wrong with it (without the file's name:
// the caller puts it in front).
Result<ModelData> LoadModelFile(const std::filesystem::path& file);

}  // namespace platform
