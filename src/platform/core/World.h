#pragma once
// Owns the objects, the scenes, the clocks, the input state and the routines, and runs the
// frame loop:
//   1 input   2 onFirstFrame   3 physics steps (onPhysicsStep, simulation and contacts,
//   physics-step routines)   4 onFrame, then frame and timed routines   5 onLateFrame
//   6 rendering   7 end-of-frame routines   8 destruction of what was destroyed this frame
// The engine's systems take their part in it. InstallEngineSystems makes them in this order
// when a world is set up: UI pointer events after input (1), the physics simulation (3), the
// lists the front end draws and plays (6), and scene loads after destruction (8).
// Only one World exists at a time; game code reaches it through World::Current().

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Engine layers (physics, UI, rendering) plug into the frame here.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void OnInput() {}                 // after input is sampled (UI pointer events)
    virtual void OnSimulate(float /*dt*/) {}  // one physics step: simulation, then contacts
    virtual void OnStepsDone() {}             // after the frame's physics steps, even none
    virtual void OnAfterLateFrame() {}        // after onLateFrame (layout, camera rigs)
    virtual void OnRender() {}                // the front end draws
    virtual void OnFrameEnd() {}              // after destruction
};

// Feeds raw input for a frame before it is sampled (the window's events, a scripted timeline).
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void Feed(InputState& input, int64_t frame) = 0;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // A new object, active, at the end of parent's children (or as a root of the active scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // The same but inactive, so a builder can fill it before anything runs.
    GameObject& CreateInactiveObject(std::string name, Transform* parent = nullptr);

    Scene& CreateScene(std::string name, int buildIndex);
    Scene& activeScene() { return *activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    Scene& persistentScene() { return *persistentScene_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Moves obj's root into the scene that outlives scene loads.
    void DontDestroyOnLoad(GameObject& obj);
    // Destroys the scene's objects at once and forgets the scene.
    void UnloadScene(Scene& scene);

    // Takes effect at the end of the frame (deactivating first).
    void Destroy(Object& object);
    void DestroyImmediate(Object& object);

    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    size_t objectCount() const { return objects_.size() - holes_; }

    // One frame of the loop, realDelta seconds after the previous one.
    void Frame(double realDelta);
    // Headless frames at the fixed delta of the target frame rate.
    void RunFrames(int64_t count);
    double HeadlessDelta() const;

    Clock& clock() { return clock_; }
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }

    // Every frame's raw input comes through this one door, fed just before it is sampled.
    void SetInputSource(InputSource* source) { inputSource_ = source; }
    InputSource* inputSource() const { return inputSource_; }
    // The game asks the run to end (the pause page's Quit); the loop ends after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Systems plugged in by their owner (the front end). Every system's hooks run in the order
    // the systems were added, so the engine's own, made when the world is set up, come first.
    void AddSystem(WorldSystem& system);
    void RemoveSystem(WorldSystem& system);

    // An engine layer the world owns (the UI, physics, scenes), made once, when the world is
    // set up (InstallEngineSystems), so systems run in the order they were made.
    template <class T, class... Args>
    T& MakeSystem(Args&&... args) {
        PLATFORM_ASSERT(!FindSystem<T>(), "an engine system was made twice for one world");
        auto made = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *made;
        ownedSystems_.push_back(std::move(made));
        AddSystem(ref);
        return ref;
    }
    // The engine layer of type T; missing says which one a world made without it lacks.
    template <class T>
    T& System(const char* missing) const {
        T* found = FindSystem<T>();
        PLATFORM_ASSERT(found, missing);
        return *found;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& owned : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(owned.get())) return t;
        return nullptr;
    }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum List { kPending, kFrameList, kLateList, kPhysicsList, kListCount };

    GameObject& NewObject(std::string name, Transform* parent, bool active);
    void UpdateLive(Component& c);
    void Join(Component& c, List list);
    void Leave(Component& c, List list);
    void CompactLists();
    template <auto Hook>
    void RunList(List list);
    void RunFirstFrames();
    void PhysicsSteps();
    void DestroyPending();
    void DestroyObjectNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void ForgetObject(GameObject& obj);
    void CompactObjects();
    void MarkDestroyPending(GameObject& obj);

    Clock clock_;
    InputState input_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where one went
    size_t holes_ = 0;
    std::vector<Component*> lists_[kListCount];
    bool listsDirty_[kListCount] = {};
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> destroying_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;
    InputSource* inputSource_ = nullptr;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool inFrame_ = false;
};

// Shorthands game code uses.
inline void Destroy(Object& object) {
    World::Current().Destroy(object);
}
inline void DestroyImmediate(Object& object) {
    World::Current().DestroyImmediate(object);
}

}  // namespace platform
