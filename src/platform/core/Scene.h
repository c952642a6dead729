#pragma once
// A loaded scene: its name, build index and its root objects in order. The objects
// themselves are owned by the World.

#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    // -1 for scenes that are not in the project's scene list (the persistent scene, tests).
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

  private:
    friend class World;
    friend class Transform;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    std::vector<GameObject*> roots_;
};

}  // namespace platform
