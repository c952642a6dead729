#pragma once
// Routes the primary pointer to UI elements: the ray cast of UI elements under a screen point
// (frontmost first) and pointer down / up / click / drag to the handlers on the pressed element.

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/math/Vec2.h"

#include <string_view>
#include <vector>

namespace platform {

class Canvas;
class PointerHandler;

class EventSystem final : public WorldSystem {
  public:
    explicit EventSystem(World& world) : world_(world) {}
    // The current world's event system.
    static EventSystem& Current();

    // Every raycast target under point, frontmost first (higher canvas order, then later in the
    // hierarchy, which is drawn on top).
    void RaycastAll(Vec2 screenPoint, std::vector<GameObject*>& out) const;
    // The centre of the active UI element with that name, in screen points.
    bool ElementCenter(std::string_view name, Vec2& out) const;

    void OnInput() override;

    struct Hit {
        GameObject* object;
        int order;  // the canvas's sorting order
        int depth;  // position in drawing order
    };

  private:
    PointerHandler* HandlerOn(GameObject* obj, GameObject*& owner) const;

    World& world_;
    Ref<GameObject> pressed_;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    mutable std::vector<GameObject*> hits_;
    // Scratch of the ray cast, kept so a cast every frame reuses its memory.
    mutable std::vector<const Canvas*> canvases_;
    mutable std::vector<Hit> scratch_;
};

}  // namespace platform
