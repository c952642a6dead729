#pragma once
// The simple asset kinds. A material is a colour read from JSON; meshes, audio clips, sprites
// and fonts only record their file (or a built-in name under "builtin/") for the front end.

#include "platform/content/Asset.h"
#include "platform/math/Rgba.h"

#include <memory>
#include <string>

namespace platform {

// {"color": [r, g, b, a]}
class Material final : public Asset {
  public:
    static constexpr const char* kKind = "Material";
    Rgba color = Rgba::White();

    std::string KindName() const override { return kKind; }
    static std::shared_ptr<Asset> Load(AssetDatabase& db, const std::string& path);
};

// A file the front end opens itself. "builtin/<Name>" names something the engine makes
// (a primitive mesh, a generated sound) and needs no file.
class FileAsset : public Asset {
  public:
    bool builtin() const { return builtin_; }
    // The built-in name ("Cube"), or the file name without folders.
    const std::string& shortName() const { return shortName_; }

    // Checks that the file exists (or the path is built-in) and fills the names.
    static void Locate(AssetDatabase& db, const std::string& path, FileAsset& asset);

  private:
    bool builtin_ = false;
    std::string shortName_;
};

struct ModelData;

// A built-in primitive or a glTF 2.0 model (.gltf, .glb), whose triangles are read and checked
// when it loads.
class Mesh final : public FileAsset {
  public:
    static constexpr const char* kKind = "Mesh";
    std::string KindName() const override { return kKind; }
    static std::shared_ptr<Asset> Load(AssetDatabase& db, const std::string& path);

    // The model's triangles; null for a built-in.
    const std::shared_ptr<const ModelData>& model() const { return model_; }

  private:
    std::shared_ptr<const ModelData> model_;
};

class AudioClip final : public FileAsset {
  public:
    static constexpr const char* kKind = "AudioClip";
    std::string KindName() const override { return kKind; }
    static std::shared_ptr<Asset> Load(AssetDatabase& db, const std::string& path);
};

class Sprite final : public FileAsset {
  public:
    static constexpr const char* kKind = "Sprite";
    std::string KindName() const override { return kKind; }
    static std::shared_ptr<Asset> Load(AssetDatabase& db, const std::string& path);
};

class Font final : public FileAsset {
  public:
    static constexpr const char* kKind = "Font";
    std::string KindName() const override { return kKind; }
    static std::shared_ptr<Asset> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace platform
