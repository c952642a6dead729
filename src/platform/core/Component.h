#pragma once
// Base class of every behaviour attached to a game object. A component overrides only the
// hooks it uses; the world keeps one list per hook so a frame never calls a hook that a
// component lacks. Hooks are public virtuals: overrides must stay public so the hook mask
// can see them at compile time.

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerHit;

enum Hook : uint32_t {
    kHookFirstFrame = 1u << 0,
    kHookFrame = 1u << 1,
    kHookLateFrame = 1u << 2,
    kHookPhysicsStep = 1u << 3,
    kHookOverlapBegin = 1u << 4,
    kHookOverlapStay = 1u << 5,
    kHookOverlapEnd = 1u << 6,
    kHookContactBegin = 1u << 7,
    kHookContactStay = 1u << 8,
    kHookContactEnd = 1u << 9,
    kHookControllerHit = 1u << 10,
    kHookOverlaps = kHookOverlapBegin | kHookOverlapStay | kHookOverlapEnd,
    kHookContacts = kHookContactBegin | kHookContactStay | kHookContactEnd,
};

class Component : public Object {
  public:
    ~Component() override;

    // Once, when the component joins its object, active or not, before anything else runs
    // (engine components make ready there what an inactive object will need).
    virtual void onAttached() {}
    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onOverlapBegin(Collider&) {}
    virtual void onOverlapStay(Collider&) {}
    virtual void onOverlapEnd(Collider&) {}
    virtual void onContactBegin(Collision&) {}
    virtual void onContactStay(Collision&) {}
    virtual void onContactEnd(Collision&) {}
    virtual void onControllerHit(ControllerHit&) {}
    virtual void onEditorValidate() {}
    // Last call before the component is freed (platform components release engine resources).
    virtual void onDestroy() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // Runs the routine at once up to its first wait and returns a handle to stop it by.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    uint32_t hooks() const { return hooks_; }
    bool created() const { return created_; }
    bool started() const { return started_; }

    template <class T>
    static constexpr uint32_t HooksOf();

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool firstFramePending_ = false;
    // Position in each per-hook list of the world while live (-1 when not in it).
    int32_t listIndex_[4] = {-1, -1, -1, -1};
    uint32_t firstRoutine_ = 0;  // head of the scheduler's list of this component's routines
};

// A hook counts as overridden when the member named on T is no longer Component's own.
template <class T>
constexpr uint32_t Component::HooksOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFirstFrame), void (Component::*)()>)
        mask |= kHookFirstFrame;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) mask |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>)
        mask |= kHookLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>)
        mask |= kHookPhysicsStep;
    using OnCollider = void (Component::*)(Collider&);
    using OnCollision = void (Component::*)(Collision&);
    if constexpr (!std::is_same_v<decltype(&T::onOverlapBegin), OnCollider>)
        mask |= kHookOverlapBegin;
    if constexpr (!std::is_same_v<decltype(&T::onOverlapStay), OnCollider>)
        mask |= kHookOverlapStay;
    if constexpr (!std::is_same_v<decltype(&T::onOverlapEnd), OnCollider>) mask |= kHookOverlapEnd;
    if constexpr (!std::is_same_v<decltype(&T::onContactBegin), OnCollision>)
        mask |= kHookContactBegin;
    if constexpr (!std::is_same_v<decltype(&T::onContactStay), OnCollision>)
        mask |= kHookContactStay;
    if constexpr (!std::is_same_v<decltype(&T::onContactEnd), OnCollision>) mask |= kHookContactEnd;
    if constexpr (!std::is_same_v<decltype(&T::onControllerHit),
                                  void (Component::*)(ControllerHit&)>)
        mask |= kHookControllerHit;
    return mask;
}

}  // namespace platform
