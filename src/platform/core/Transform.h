#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. World
// values are cached and refreshed on demand: a local change marks the subtree dirty.

#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Space { Self, World };

class Transform final : public Component {
  public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    void SetForward(Vec3 direction) { SetRotation(Quat::LookRotation(direction)); }
    void SetUp(Vec3 direction) { SetRotation(Quat::FromToRotation(Vec3::Up(), direction)); }

    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vec3 worldPoint);

    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves this transform under parent (nullptr: to the root of its scene). With keepWorld
    // the world pose stays and the local values change; without, the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Transform& GetChild(size_t index) const { return *children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Transform& other) const;
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Grows whenever the world pose may have changed (physics uses it to notice teleports).
    uint64_t version() const { return version_; }
    // Physics mirrors this transform (a collider or body sits on it): from now on its changes
    // are counted below.
    void MarkMirrored() { mirrored_ = true; }
    // Grows with every pose change of a transform physics mirrors, and every layer change of
    // any object: an unchanged count means nothing physics mirrors has moved.
    static uint64_t changeCount() { return changes_; }

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void Refresh() const;
    void DetachFromParent();

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    static inline uint64_t changes_ = 0;
    bool mirrored_ = false;

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::One();
};

}  // namespace platform
