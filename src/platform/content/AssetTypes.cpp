/*
 * Loads materials, meshes, audio clips, sprites and fonts. A material is parsed key by key from
 * its JSON document. The file-based kinds all go through FileAsset::Locate, which throws when the
 * database does not accept the path; only a mesh goes on to take model data, from the database's
 * source or from disk. Failures found here leave as a ContentException naming the path.
 */
#include "platform/content/AssetTypes.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/ModelFile.h"

namespace platform {

std::shared_ptr<Asset> Material::Load(AssetDatabase& db, const std::string& path) {
    const auto doc = db.ReadJson(path);
    auto material = std::make_shared<Material>();
    if (!doc->is_object())
        throw ContentException({path, "", "", "a material holds {\"color\": ...}"});
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // An empty object is accepted and leaves the default white, while a misspelt key such as
        // "colour" is refused instead of silently giving white.
        if (it.key() != "color")
            throw ContentException({path, "", it.key(), "unknown key in a material"});
        try {
            material->color = ReadRgbaValue(*it);
        } catch (const FieldValueError& e) {
            throw ContentException({path, "", "color", e.what()});
        }
    }
    return material;
}

void FileAsset::Locate(AssetDatabase& db, const std::string& path, FileAsset& asset) {
    if (Status found = db.Exists(path); !found)
        throw ContentException({path, "", "", found.error()});
    asset.builtin_ = path.rfind("builtin/", 0) == 0;
    // "audio/hit.wav" gives "hit.wav" and "builtin/Cube" gives "Cube"; a path without a slash is
    // its own short name.
    const size_t slash = path.rfind('/');
    asset.shortName_ = slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {
template <class T>
std::shared_ptr<Asset> LoadFile(AssetDatabase& db, const std::string& path) {
    auto asset = std::make_shared<T>();
    FileAsset::Locate(db, path, *asset);
    return asset;
}
}  // namespace

std::shared_ptr<Asset> Mesh::Load(AssetDatabase& db, const std::string& path) {
    auto mesh = std::make_shared<Mesh>();
    Locate(db, path, *mesh);
    // Returns before the model file test because a built-in has no file, so model_ stays null.
    if (mesh->builtin()) return mesh;
    if (!IsModelFile(path))
        throw ContentException({path, "", "", "a mesh file is a glTF 2.0 model (.gltf or .glb)"});
    // Locate has run by now, so even a held model needs a path that Exists accepts.
    if (auto held = db.HeldModel(path)) {
        mesh->model_ = std::move(held);
        return mesh;
    }
    Result<ModelData> model = LoadModelFile(db.Resolve(path));
    if (!model) throw ContentException({path, "", "", model.error()});
    mesh->model_ = std::make_shared<const ModelData>(std::move(*model));
    return mesh;
}
std::shared_ptr<Asset> AudioClip::Load(AssetDatabase& db, const std::string& path) {
    return LoadFile<AudioClip>(db, path);
}
std::shared_ptr<Asset> Sprite::Load(AssetDatabase& db, const std::string& path) {
    return LoadFile<Sprite>(db, path);
}
std::shared_ptr<Asset> Font::Load(AssetDatabase& db, const std::string& path) {
    return LoadFile<Font>(db, path);
}

}  // namespace platform
