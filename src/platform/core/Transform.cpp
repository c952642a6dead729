/*
 * Keeps local pose values as the source of truth and derives the world pose from them lazily.
 * Setters write a local value and call MarkDirty, which walks the subtree; world readers go
 * through Refresh, which cleans ancestors before this transform. World-space setters convert into
 * the parent's space and then use the local setters. Hierarchy edits must keep parent_, the
 * parent's children_ and the scene's roots_ in agreement, since a transform without a parent is
 * listed through its game object in its scene's roots.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace platform {

namespace {

// A zero scale has no inverse. Returning 0 keeps infinities out of local values: a point converted
// into a flattened axis gets coordinate 0.
float SafeInverse(float v) {
    return v == 0 ? 0 : 1 / v;
}
Vec3 InverseScale(Vec3 s) {
    return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)};
}

}  // namespace

void Transform::MarkDirty() {
    ++version_;
    // The counter is shared by all transforms, while mirrored_ is per transform, so moving an
    // unmirrored parent still counts its mirrored descendants.
    if (mirrored_) ++changes_;
    if (dirty_) {
        // A dirty transform's subtree is dirty already (a refresh always cleans ancestors first),
        // but versions must still move for every descendant.
        for (Transform* child : children_) child->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent's cached fields are read directly below, so they must be current first. The
        // recursion stops at the first clean ancestor.
        parent_->Refresh();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Scales multiply per axis without regard to rotation, so shear from a rotated child under
        // an unevenly scaled parent is not represented.
        worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
        // With an unrotated parent at x = 10 and scale 2, a local x of 1 lands at 10 + 2 * 1 = 12.
        worldPosition_ =
            parent_->worldPosition_ +
            parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Rotate feeds products back through here, so normalising stops rounding errors from building
    // up over many turns.
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // Refresh multiplies the parent's rotation on the left, so its inverse goes on the left here
    // to cancel it.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    Refresh();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, p);
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    Refresh();
    // Undoes TransformPoint in reverse order: translation, then rotation, then scale.
    return Vec3::Scale(InverseScale(worldScale_), worldRotation_.Inverse() * (p - worldPosition_));
}

void Transform::Translate(Vec3 delta, Space space) {
    // TransformDirection applies rotation but not scale, so a Self move of length 1 covers one
    // world unit even on a scaled object.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    const Quat r = Quat::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(Vec3 worldPoint) {
    const Vec3 direction = worldPoint - position();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (direction.SqrMagnitude() > 0) SetRotation(Quat::LookRotation(direction));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // that to refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    if (parent_) {
        return static_cast<size_t>(
            std::find(parent_->children_.begin(), parent_->children_.end(), this) -
            parent_->children_.begin());
    }
    const auto& roots = gameObject().scene()->roots_;
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), &gameObject()) -
                               roots.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so a large index means last: moving A in [A, B, C] to 5 clamps
        // to 2 and gives [B, C, A].
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else {
        move(gameObject().scene()->roots_, &gameObject());
    }
}

// An empty path returns this transform. Each step takes the first child with the name and never
// backtracks, so "arm/hand" fails if only a second "arm" has a "hand".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

namespace {

// Removes item, looking from the back: objects are torn down newest first, so each removal in
// a teardown finds its item at once and the whole teardown stays linear.
template <class T>
void EraseFromBack(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.rbegin(), list.rend(), item);
    // A reverse iterator's base() points one past its element, hence the step before converting.
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

void Transform::DetachFromParent() {
    if (parent_) {
        EraseFromBack(parent_->children_, this);
        parent_ = nullptr;
    } else if (Scene* scene = gameObject().scene()) {
        EraseFromBack(scene->roots_, &gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A cycle would leave the walks over parents and children without an end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Misuse("Transform",
                    "SetParent would make " + gameObject().Path() + " its own ancestor; ignored");
        return;
    }
    // Read while the old parent is still attached, because Refresh computes the world pose through
    // parent_.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        gameObject().MoveToScene(parent->gameObject().scene());
    } else {
        gameObject().scene()->roots_.push_back(&gameObject());
    }

    // Fields are written directly so the subtree is marked once, below. For scale, a world 2 under
    // a parent of 4 becomes a local 0.5.
    if (keepWorld) {
        if (parent) {
            localRotation_ = (parent->rotation().Inverse() * worldRotation).Normalized();
            localScale_ = Vec3::Scale(worldScale, InverseScale(parent->lossyScale()));
            localPosition_ = parent->InverseTransformPoint(worldPosition);
        } else {
            localRotation_ = worldRotation;
            localScale_ = worldScale;
            localPosition_ = worldPosition;
        }
    }
    // Needed without keepWorld too: the local values are the same, but the new parent gives them
    // another world pose.
    MarkDirty();
    // A root has no parent that could be inactive, so it passes true.
    gameObject().RefreshHierarchyActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

}  // namespace platform
