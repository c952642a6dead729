/*
 * Turns mouse button 0 and its position into pointer callbacks on UI elements. OnInput casts the
 * point through the canvases with RaycastAll, takes the frontmost hit and lets HandlerOn climb
 * from there to the nearest object with an active handler. That object is kept in pressed_ until
 * release, so drag and up events start from it even when the pointer has moved elsewhere. The
 * casts fill scratch vectors held by the system, and each new cast overwrites them.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

namespace {

// Depth-first in drawing order: what comes later is drawn on top.
void Collect(const Transform& t, Vec2 point, int order, int& depth,
             std::vector<EventSystem::Hit>& hits) {
    const GameObject& obj = t.gameObject();
    // An inactive object ends the whole branch, so its children are not tested either.
    if (!obj.activeInHierarchy()) return;
    // Counts every active object visited, hit or not. The counter is shared by reference across
    // siblings and canvases, so a later visit always has the larger number.
    ++depth;
    for (const auto& c : obj.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const auto* rt = obj.GetComponent<RectTransform>();
        Rect r;
        if (rt && rt->ScreenRect(r) && r.Contains(point)) {
            hits.push_back({const_cast<GameObject*>(&obj), order, depth});
            // One hit per object is enough, even if it carries several graphics.
            break;
        }
    }
    // Children are tested even when the point misses their parent, since a child may reach outside
    // its parent's rectangle.
    for (const Transform* child : t.children()) Collect(*child, point, order, depth, hits);
}

// Gathers only the outermost active canvases. Collect walks straight through nested ones, so
// listing those too would report their elements twice.
void FindCanvases(const Transform& t, std::vector<const Canvas*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (const auto* c = t.gameObject().GetComponent<Canvas>()) {
        out.push_back(c);
        return;  // a canvas inside a canvas belongs to it
    }
    for (const Transform* child : t.children()) FindCanvases(*child, out);
}

}  // namespace

EventSystem& EventSystem::Current() {
    return World::Current().System<EventSystem>(
        "this world has no event system; set it up with InstallEngineSystems");
}

void EventSystem::RaycastAll(Vec2 point, std::vector<GameObject*>& out) const {
    out.clear();
    canvases_.clear();
    for (const auto& scene : world_.scenes())
        for (const GameObject* root : scene->roots()) FindCanvases(root->transform(), canvases_);
    scratch_.clear();
    int depth = 0;
    for (const Canvas* canvas : canvases_)
        Collect(canvas->transform(), point, canvas->sortingOrder, depth, scratch_);
    // Every hit has a depth of its own, so this order is total and needs no stable sort.
    std::sort(scratch_.begin(), scratch_.end(), [](const Hit& a, const Hit& b) {
        // Order 1 with depth 2 comes before order 0 with depth 9; within order 0, depth 9 comes
        // before depth 4.
        return a.order != b.order ? a.order > b.order : a.depth > b.depth;
    });
    for (const Hit& h : scratch_) out.push_back(h.object);
}

bool EventSystem::ElementCenter(std::string_view name, Vec2& out) const {
    GameObject* obj = world_.Find(name);
    const RectTransform* rt = obj ? obj->GetComponent<RectTransform>() : nullptr;
    Rect r;
    // On failure out keeps its old value, so callers must check the result.
    if (!rt || !rt->ScreenRect(r)) return false;
    out = r.center();
    return true;
}

// Climbs from obj to the root and returns the first active and enabled handler, with its object in
// owner. A null obj skips the loop and gives null for both.
PointerHandler* EventSystem::HandlerOn(GameObject* obj, GameObject*& owner) const {
    for (GameObject* o = obj; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) {
                owner = o;
                return h;
            }
        }
    }
    owner = nullptr;
    return nullptr;
}

void EventSystem::OnInput() {
    const InputState& input = world_.input();
    const Vec2 position = input.mousePosition();
    // Built before lastPosition_ moves on, so delta is the movement since the previous OnInput.
    // The press data is still that of the earlier press and is replaced below if a new one starts.
    PointerEvent e{position, pressPosition_, position - lastPosition_, pressed_.get()};
    lastPosition_ = position;

    if (input.GetMouseButtonDown(0)) {
        RaycastAll(position, hits_);
        GameObject* owner = nullptr;
        PointerHandler* h = hits_.empty() ? nullptr : HandlerOn(hits_.front(), owner);
        // Keeps the handler's object, not the graphic that was hit: pressing a button's label and
        // releasing on its icon still counts as one element.
        pressed_ = owner;
        pressPosition_ = position;
        e.pressPosition = position;
        e.pressed = owner;
        // The pointer's jump to the press point is not part of a drag.
        e.delta = {};
        if (h) h->OnPointerDown(e);
    } else if (input.GetMouseButton(0) && e.delta.SqrMagnitude() > 0) {
        GameObject* owner = nullptr;
        if (PointerHandler* h = HandlerOn(pressed_.get(), owner)) h->OnDrag(e);
    }

    // Not an else branch: a press and release within one frame must deliver down, up and possibly
    // click.
    if (input.GetMouseButtonUp(0)) {
        GameObject* pressedOwner = nullptr;
        PointerHandler* pressedHandler = HandlerOn(pressed_.get(), pressedOwner);
        if (pressedHandler) pressedHandler->OnPointerUp(e);
        RaycastAll(position, hits_);
        GameObject* releaseOwner = nullptr;
        PointerHandler* releaseHandler =
            hits_.empty() ? nullptr : HandlerOn(hits_.front(), releaseOwner);
        // A handler may have destroyed or hidden the element in between: look again.
        if (releaseHandler && releaseOwner == pressed_.get() && releaseOwner)
            releaseHandler->OnPointerClick(e);
        // Cleared last, because the click test above still compares against it.
        pressed_ = nullptr;
    }
}

}  // namespace platform
