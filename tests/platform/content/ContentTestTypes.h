#pragma once
// Small components and a data asset that carry every kind of designer field, some with
// limits, for the content tests. RegisterContentTestTypes() puts them in the global registry.

#include "platform/content/AssetTypes.h"
#include "platform/content/DataAsset.h"
#include "platform/content/LayerMask.h"
#include "platform/content/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <string>
#include <vector>

namespace content_test {

enum class Mode { Idle = 0, Run = 1, Fly = 5 };

class LevelEntry : public platform::DataAsset {
  public:
    platform::AssetRef<platform::Template> levelPrefab;
    bool fog = false;
    platform::Rgba fogColor = platform::Rgba::White();
    int32_t fogStartDistance = 200;
};

class Kinds : public platform::Component {
  public:
    int32_t count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Mode mode = Mode::Idle;
    platform::Vec2 size;
    platform::Vec3 offset;
    platform::Quat turn;
    platform::Rgba tint;
    platform::LayerMask mask;
    platform::Ref<platform::GameObject> target;
    platform::Ref<platform::Transform> anchor;
    platform::Ref<Kinds> peer;
    platform::AssetRef<platform::Material> material;
    platform::AssetRef<platform::Template> spawn;
    platform::AssetRef<platform::Mesh> mesh;
    platform::AssetRef<platform::AudioClip> clip;
    platform::AssetRef<platform::Sprite> sprite;
    platform::AssetRef<platform::Font> font;
    platform::AssetRef<LevelEntry> entry;
    std::vector<int32_t> counts;
    std::vector<bool> flags;
    std::vector<Mode> modes;
    std::vector<platform::Ref<platform::GameObject>> targets;
    std::vector<platform::AssetRef<platform::Material>> materials;

    int validated = 0;
    std::vector<std::string> calls;
    void onEditorValidate() override { ++validated; }
    void Reset() { calls.push_back("Reset"); }
    void AddCount(int n) { count += n; }
    void SetLabel(const std::string& text) { label = text; }
    void Follow(platform::Transform& t) { anchor = t; }
};

// Records its lifecycle in Log(), with whether its buddy reference was already set.
class Probe : public platform::Component {
  public:
    platform::Ref<platform::GameObject> buddy;
    static std::vector<std::string>& Log();
    void onCreate() override;
    void onActivate() override;
};

// A list that content must fill (placed only by the content error tests).
class Roster : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> members;
};

// A base with fields and a derived class that takes them over.
class Gadget : public platform::Component {
  public:
    int32_t power = 1;
    void Boost() { power *= 2; }
};
class TurboGadget : public Gadget {
  public:
    float boost = 0.5f;
};

void RegisterContentTestTypes();

}  // namespace content_test
