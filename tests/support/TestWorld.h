#pragma once
// A world for component tests: build objects in code, step frames at a fixed delta, script
// the pointer and keys. Statics are reset when it goes, so tests stay independent.

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <string>

namespace testing_support {

class TestWorld {
  public:
    explicit TestWorld(uint64_t seed = 1);
    ~TestWorld();

    platform::World& world() { return *world_; }
    platform::Clock& clock() { return world_->clock(); }

    platform::GameObject& Create(std::string name, platform::Transform* parent = nullptr) {
        return world_->CreateObject(std::move(name), parent);
    }
    template <class T>
    T& Add(std::string name, platform::Transform* parent = nullptr) {
        return Create(std::move(name), parent).AddComponent<T>();
    }

    // Frames at 1/60 s each (the headless delta).
    void Step(int frames = 1) { world_->RunFrames(frames); }

    // Pointer and keys: queued now, seen by the next frame.
    void PointerDown(platform::Vec2 at = {0, 0}) { world_->input().QueuePointerDown(at); }
    void PointerMove(platform::Vec2 to) { world_->input().QueuePointerMove(to); }
    void PointerUp(platform::Vec2 at) { world_->input().QueuePointerUp(at); }
    void PointerUp() { world_->input().QueuePointerUp(world_->input().mousePosition()); }
    // Down for one frame, up in the next; steps both frames.
    void Tap(platform::Vec2 at = {0, 0});
    void KeyDown(platform::KeyCode key) { world_->input().QueueKeyDown(key); }
    void KeyUp(platform::KeyCode key) { world_->input().QueueKeyUp(key); }

  private:
    std::unique_ptr<platform::World> world_;
};

}  // namespace testing_support
