#pragma once
// A node of the scene graph: a name, tag, layer, active flag, a Transform and an ordered list
// of components. Game objects are created and owned by the World.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class Scene;
class Transform;
class World;

// The component as a T, or null. Whether a component's type is a T is remembered per type (in
// a small table indexed by its type's address): a dynamic_cast that fails compares type names
// all the way up the component's bases, and objects are asked for their components many times
// a frame. Other interfaces a component may have are cast as before.
template <class T>
T* ComponentAs(Component& c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        struct Verdict {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        thread_local std::array<Verdict, 64> verdicts{};
        const std::type_info* type = &typeid(c);
        Verdict& v = verdicts[(reinterpret_cast<uintptr_t>(type) >> 4) % verdicts.size()];
        if (v.type != type) v = {type, dynamic_cast<T*>(&c) != nullptr};
        return v.is ? static_cast<T*>(&c) : nullptr;
    } else {
        return dynamic_cast<T*>(&c);
    }
}

class GameObject final : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    World& world() const { return *world_; }

    template <class T>
    T& AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        T& ref = *component;
        Attach(std::move(component), Component::HooksOf<T>());
        return ref;
    }
    // Adds a component made elsewhere (the content factories); hooks is its HooksOf mask.
    Component& AddComponent(std::unique_ptr<Component> component, uint32_t hooks);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(*c); t && !c->destroyPending()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The hooks (Component::HooksOf bits) that some live component of this object has, so
    // events nobody here listens to can be skipped without visiting the components.
    uint32_t liveHooks() const { return liveHooks_; }
    // "Scene/Root/Child" style path from the scene root.
    std::string Path() const;

  private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component, uint32_t hooks);
    void RefreshHierarchyActive(bool parentActive);
    void ApplyLiveState();
    void RemoveComponent(Component& component);
    void MoveToScene(Scene* scene);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint32_t liveHooks_ = 0;
    size_t worldIndex_ = 0;  // slot in the world's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform

#include "platform/core/GameObject.inl"
