/*
 * Keeps an object's components and active state in step with its place in the transform tree. An
 * object counts as active when its own flag and its parent's resulting state are both set. A
 * change to the flag is worked out here, applied to the components, then passed down to the
 * children. Components are created the first time their object is active, and the world is told
 * after that.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Misuse("GameObject", "layer " + std::to_string(layer) + " of " + Path() +
                                      " is outside 0..31; ignored");
        return;
    }
    // The counter is shared by all transforms, so setting the same layer again leaves it alone.
    if (layer_ != layer) ++Transform::changes_;
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (destroyPending_ && active) return;  // a destroyed object never comes back
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    RefreshHierarchyActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
    const bool nowActive = parentActive && activeSelf_;
    // Switching on a child under an inactive parent gives false again, so no hook runs and the
    // subtree is left as it is.
    if (nowActive == activeInHierarchy_) return;
    activeInHierarchy_ = nowActive;
    ApplyLiveState();
    // Hooks may have changed our state again; children follow what holds now.
    const bool childrenParentActive = activeInHierarchy_;
    // By index, because a hook may add or remove children and invalidate iterators.
    for (size_t i = 0; i < transform_->children_.size(); ++i) {
        transform_->children_[i]->gameObject().RefreshHierarchyActive(childrenParentActive);
    }
}

void GameObject::ApplyLiveState() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (activeInHierarchy_ && !c.created_) {
            // Set before the call, so a nested pass started by onCreate cannot create the
            // component twice.
            c.created_ = true;
            c.onCreate();
        }
        // onCreate may have removed the component, so its address is compared with the slot before
        // it is used again.
        if (i < components_.size() && components_[i].get() == &c) world_->UpdateLive(c);
    }
    if (!activeInHierarchy_) {
        for (auto& c : components_) c->StopAllRoutines();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t hooks) {
    Component& c = *component;
    c.gameObject_ = this;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    c.onAttached();
    // On an inactive object, onCreate waits for the ApplyLiveState that first finds it active.
    if (activeInHierarchy_) {
        c.created_ = true;
        c.onCreate();
        world_->UpdateLive(c);
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, uint32_t hooks) {
    Component& c = *component;
    Attach(std::move(component), hooks);
    return c;
}

void GameObject::RemoveComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    PLATFORM_ASSERT(it != components_.end(), "the component being removed is not on this object");
    components_.erase(it);
}

void GameObject::MoveToScene(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->children_) child->gameObject().MoveToScene(scene);
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Walks up from the parent, putting each name in front: C, B/C, A/B/C.
    for (const Transform* t = transform_->parent(); t; t = t->parent()) {
        path.insert(0, t->gameObject().name() + "/");
    }
    return path;
}

}  // namespace platform
