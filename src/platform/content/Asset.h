#pragma once
// Content that lives outside scenes (materials, templates, data assets, meshes, sounds...),
// loaded once per path by the AssetDatabase and shared by every field that names it.

#include <memory>
#include <string>

namespace platform {

class AssetDatabase;

class Asset {
  public:
    virtual ~Asset() = default;
    // Relative to the content folder ("materials/Red.json"); names the asset in dumps.
    const std::string& path() const { return path_; }
    // "Material", "Template", or a data asset's registered type name; for error messages.
    virtual std::string KindName() const = 0;

  protected:
    friend class AssetDatabase;
    std::string path_;
};

// How an asset class reads itself from its path. Each loadable class has a static Load of this
// shape; throws ContentException naming the file.
using AssetLoadFn = std::shared_ptr<Asset> (*)(AssetDatabase& db, const std::string& path);

// A field's handle on an asset. Shared ownership keeps the asset alive as long as anything
// still names it, independent of which world or database loaded it.
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    explicit AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}

    T* get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return asset_; }
    bool operator==(const AssetRef& other) const { return asset_ == other.asset_; }

  private:
    std::shared_ptr<T> asset_;
};

}  // namespace platform
