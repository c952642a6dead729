/*
 * Runs each frame as a fixed series of phases and keeps the tables of objects and components that
 * those phases use. UpdateLive places an active component in the pending list until RunFirstFrames
 * starts it, and from then on in the list of each phase it has a hook for. Hooks may create,
 * switch off or destroy things in the middle of a walk, so leaving a list only empties a slot, and
 * compaction closes the holes afterwards. Destroy queues ids, which DestroyPending resolves near
 * the end of the frame and hands to DestroyImmediate.
 */
#include "platform/core/World.h"

#include "platform/core/Assert.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"

#include <algorithm>

namespace platform {

namespace {
World* g_current = nullptr;
}  // namespace

World::World() {
    PLATFORM_ASSERT(!g_current,
                    "a second World was made while one exists; only one may exist at a time");
    g_current = this;
    persistentScene_ = &CreateScene("DontDestroyOnLoad", -1);
    activeScene_ = &CreateScene("Untitled", -1);
    for (auto& list : lists_) list.reserve(256);
    destroyQueue_.reserve(64);
}

World::~World() {
    tearingDown_ = true;
    // Roots last-created first, so children and late additions go before what they hang on.
    for (;;) {
        // Dropping empty slots at the end makes back() the newest surviving object. Its root is
        // destroyed rather than the object alone, which takes the whole tree down in one go.
        while (!objects_.empty() && !objects_.back()) {
            objects_.pop_back();
            --holes_;
        }
        if (objects_.empty()) break;
        GameObject* root = objects_.back().get();
        while (root->transform().parent()) root = &root->transform().parent()->gameObject();
        DestroyObjectNow(*root);
    }
    // These are plain pointers, some to systems owned by ownedSystems_, so they are dropped before
    // their targets.
    systems_.clear();
    // Later systems may lean on earlier ones, so they go first.
    while (!ownedSystems_.empty()) ownedSystems_.pop_back();
    // Cleared after the objects and owned systems are gone, so their hooks and destructors can
    // still call World::Current().
    g_current = nullptr;
}

World& World::Current() {
    PLATFORM_ASSERT(g_current, "World::Current() was called while no World exists");
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

GameObject& World::NewObject(std::string name, Transform* parent, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& obj = *owned;
    obj.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    obj.activeSelf_ = active;
    if (parent) {
        // Linked directly rather than through SetParent, as a new object has no old parent or
        // world pose to keep. Its active state is worked out last, once its parent and scene are
        // set.
        obj.transform_->parent_ = parent;
        parent->children_.push_back(obj.transform_);
        obj.scene_ = parent->gameObject().scene();
        obj.transform_->MarkDirty();
        obj.RefreshHierarchyActive(parent->gameObject().activeInHierarchy());
    } else {
        obj.scene_ = activeScene_;
        activeScene_->roots_.push_back(&obj);
        obj.RefreshHierarchyActive(true);
    }
    return obj;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

GameObject& World::CreateInactiveObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes_.back();
}

void World::DontDestroyOnLoad(GameObject& obj) {
    // A whole tree shares one scene, so calling this on a child takes its ancestors and siblings
    // along.
    GameObject& root = obj.transform().root().gameObject();
    if (root.scene_ == persistentScene_) return;
    std::erase(root.scene_->roots_, &root);
    persistentScene_->roots_.push_back(&root);
    root.MoveToScene(persistentScene_);
}

void World::UnloadScene(Scene& scene) {
    if (&scene == persistentScene_) return;
    while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.back());
    if (activeScene_ == &scene) activeScene_ = nullptr;
    // This frees the scene, so the caller's reference is dead from here on.
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (!activeScene_) {
        // Some scene must receive new objects; an empty placeholder does until one is loaded.
        activeScene_ = scenes_.size() > 1 ? scenes_.back().get() : &CreateScene("Untitled", -1);
    }
}

// ---- live state and the per-hook lists ----

void World::UpdateLive(Component& c) {
    const bool shouldLive = c.enabled_ && c.created_ && c.gameObject_->activeInHierarchy_;
    if (shouldLive == c.live_) return;
    c.live_ = shouldLive;
    GameObject& owner = *c.gameObject_;
    if (shouldLive) {
        owner.liveHooks_ |= c.hooks_;
    } else {
        // Another live component may use the same hook, so the bits cannot simply be cleared; they
        // are gathered again from the components still live.
        owner.liveHooks_ = 0;
        for (const auto& other : owner.components_)
            if (other->live_) owner.liveHooks_ |= other->hooks_;
    }
    if (shouldLive) {
        if (c.started_) {
            if (c.hooks_ & kHookFrame) Join(c, kFrameList);
            if (c.hooks_ & kHookLateFrame) Join(c, kLateList);
            if (c.hooks_ & kHookPhysicsStep) Join(c, kPhysicsList);
        } else {
            Join(c, kPending);
        }
        // The hook comes after the flags and lists are settled, because it may switch components
        // itself and so re-enter this method.
        c.onActivate();
    } else {
        for (int list = 0; list < kListCount; ++list) Leave(c, static_cast<List>(list));
        c.onDeactivate();
    }
}

void World::Join(Component& c, List list) {
    // An index of -1 means not in the list, so joining twice has no effect.
    if (c.listIndex_[list] >= 0) return;
    c.listIndex_[list] = static_cast<int32_t>(lists_[list].size());
    lists_[list].push_back(&c);
}

void World::Leave(Component& c, List list) {
    const int32_t index = c.listIndex_[list];
    if (index < 0) return;
    // Holes are closed after the phase, so a list being walked never shifts under the walker.
    lists_[list][static_cast<size_t>(index)] = nullptr;
    c.listIndex_[list] = -1;
    listsDirty_[list] = true;
}

// Closes the holes in place and keeps the order: A, null, B, null, C becomes A, B, C with indices
// 0, 1, 2. It renumbers slots, so it must not run while a list is being walked.
void World::CompactLists() {
    for (int list = 0; list < kListCount; ++list) {
        if (!listsDirty_[list]) continue;
        auto& v = lists_[list];
        size_t kept = 0;
        for (Component* c : v) {
            if (!c) continue;
            c->listIndex_[list] = static_cast<int32_t>(kept);
            v[kept++] = c;
        }
        v.resize(kept);
        listsDirty_[list] = false;
    }
}

template <auto Hook>
void World::RunList(List list) {
    // Components that join during the walk run from the next walk on.
    const size_t count = lists_[list].size();
    // Walks by index because a hook can activate components, and the resulting Join may reallocate
    // the vector. Each slot is read at its turn, so a component that left earlier in the walk is
    // skipped.
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = lists_[list][i]) (c->*Hook)();
    }
    CompactLists();
}

void World::RunFirstFrames() {
    // Components activated during these calls wait for the next frame.
    auto& pending = lists_[kPending];
    const size_t count = pending.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = pending[i];
        if (!c) continue;
        Leave(*c, kPending);
        c->started_ = true;
        // Joining before onFirstFrame runs lets the component take part in this same frame's later
        // phases, and lets Leave take it out again if that hook switches it off.
        if (c->hooks_ & kHookFrame) Join(*c, kFrameList);
        if (c->hooks_ & kHookLateFrame) Join(*c, kLateList);
        if (c->hooks_ & kHookPhysicsStep) Join(*c, kPhysicsList);
        if (c->hooks_ & kHookFirstFrame) c->onFirstFrame();
    }
    CompactLists();
}

// ---- the frame ----

double World::HeadlessDelta() const {
    return 1.0 / (clock_.targetFrameRate > 0 ? clock_.targetFrameRate : 60);
}

void World::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) Frame(HeadlessDelta());
}

void World::PhysicsSteps() {
    // Time too short for a whole step is carried over. With steps of 0.02 s, a delta of 0.05 s
    // runs two steps and leaves about 0.01 s for the next frame.
    clock_.physicsAccumulator += clock_.deltaTime;
    // A tiny tolerance keeps steps of 0.02 s from slipping a frame through rounding.
    constexpr double kTolerance = 1e-7;
    while (clock_.timeScale > 0 && clock_.fixedDeltaTime > 0 &&
           clock_.physicsAccumulator + kTolerance >= clock_.fixedDeltaTime) {
        // Held for the whole step, so a hook that changes the step length does not alter how much
        // this step takes from the accumulator.
        const float dt = clock_.fixedDeltaTime;
        clock_.inPhysicsStep = true;
        RunList<&Component::onPhysicsStep>(kPhysicsList);
        for (WorldSystem* s : systems_) s->OnSimulate(dt);
        routines_.ResumePhysicsStep();
        clock_.inPhysicsStep = false;
        clock_.physicsAccumulator -= dt;
        // Advanced after the step, so code inside it sees the time at which the step began.
        clock_.fixedTime += dt;
    }
}

void World::Frame(double realDelta) {
    PLATFORM_ASSERT(!inFrame_,
                    "World::Frame was called from inside a frame (by a hook or routine)");
    inFrame_ = true;
    ++clock_.frameCount;
    // Only scaled time is capped. After a 2 s stall at scale 1 and the default maximum, deltaTime
    // is 1/3 s while unscaledDeltaTime is the full 2 s; this also limits how many physics steps
    // must catch up.
    const double capped = std::min(realDelta, static_cast<double>(clock_.maximumDeltaTime));
    clock_.unscaledDeltaTime = static_cast<float>(realDelta);
    clock_.unscaledTime += realDelta;
    clock_.deltaTime = static_cast<float>(capped * clock_.timeScale);
    // Adds the rounded float that game code sees, so time stays in line with the sum of the deltas
    // handed out.
    clock_.time += clock_.deltaTime;
    routines_.SetClocks(clock_.frameCount, clock_.time, clock_.unscaledTime);
    Trace::Global().SetClock(clock_.frameCount, clock_.time);

    if (inputSource_) inputSource_->Feed(input_, clock_.frameCount);
    input_.Sample(clock_.unscaledDeltaTime);
    for (WorldSystem* s : systems_) s->OnInput();

    RunFirstFrames();
    PhysicsSteps();

    RunList<&Component::onFrame>(kFrameList);
    routines_.ResumeFrame();

    RunList<&Component::onLateFrame>(kLateList);
    for (WorldSystem* s : systems_) s->OnAfterLateFrame();

    for (WorldSystem* s : systems_) s->OnRender();

    routines_.ResumeEndOfFrame();
    DestroyPending();
    for (WorldSystem* s : systems_) s->OnFrameEnd();
    inFrame_ = false;
}

// The system is not owned here, so it must be removed before it dies. Do not add or remove systems
// from a system's hook: the frame walks systems_ with iterators that the change would invalidate.
void World::AddSystem(WorldSystem& system) {
    systems_.push_back(&system);
}

void World::RemoveSystem(WorldSystem& system) {
    std::erase(systems_, &system);
}

// ---- destruction ----

void World::MarkDestroyPending(GameObject& obj) {
    // Marking the whole subtree makes a later Destroy on any part of it return early, since that
    // part goes with this object.
    obj.destroyPending_ = true;
    for (auto& c : obj.components_) c->destroyPending_ = true;
    for (Transform* child : obj.transform_->children_) MarkDestroyPending(child->gameObject());
}

void World::Destroy(Object& object) {
    if (object.destroyPending_) return;
    if (auto* obj = dynamic_cast<GameObject*>(&object)) {
        MarkDestroyPending(*obj);
    } else if (dynamic_cast<Transform*>(&object)) {
        Log::Misuse("Destroy", "a Transform cannot be destroyed; destroy its object instead");
        return;
    } else {
        object.destroyPending_ = true;
    }
    // An id is queued rather than a pointer because the object may be destroyed before the queue
    // is worked through; DestroyPending then resolves it to null and skips it.
    destroyQueue_.push_back(object.id());
}

// Transform is itself a Component, so its case must be tested before the general one.
void World::DestroyImmediate(Object& object) {
    if (auto* obj = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*obj);
    } else if (dynamic_cast<Transform*>(&object)) {
        Log::Misuse("DestroyImmediate",
                    "a Transform cannot be destroyed; destroy its object instead");
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*c);
    }
}

void World::DestroyPending() {
    // Objects destroyed by the destruction hooks themselves go in the same pass.
    while (!destroyQueue_.empty()) {
        // Swapping lets hooks add to destroyQueue_ while destroying_ is walked, and both vectors
        // keep their capacity.
        destroying_.swap(destroyQueue_);
        for (ObjectId id : destroying_) {
            if (Object* o = Object::Resolve(id)) DestroyImmediate(*o);
        }
        destroying_.clear();
    }
}

void World::DestroyComponentNow(Component& c) {
    c.destroyPending_ = true;
    // Taken out of its lists before any hook runs, so no phase calls it again. onDestroy runs even
    // if the component was not live, and RemoveComponent comes last because c is not to be used
    // after it.
    if (c.live_) {
        c.live_ = false;
        for (int list = 0; list < kListCount; ++list) Leave(c, static_cast<List>(list));
        c.onDeactivate();
    }
    routines_.StopAll(c);
    c.onDestroy();
    c.gameObject_->RemoveComponent(c);
}

void World::DestroyObjectNow(GameObject& obj) {
    // Kept by value because the deactivation hooks may destroy obj, after which only the id can be
    // used to check.
    const ObjectId id = obj.id();
    MarkDestroyPending(obj);
    // Deactivate first so every live component gets onDeactivate, parents before children.
    if (obj.activeInHierarchy_) {
        obj.activeSelf_ = false;
        obj.RefreshHierarchyActive(false);
    }
    if (!Object::Resolve(id)) return;  // a hook destroyed it already
    // Children go first, the last one first, so each detaches from a parent that still exists.
    while (!obj.transform_->children_.empty()) {
        DestroyObjectNow(obj.transform_->children_.back()->gameObject());
    }
    for (size_t i = obj.components_.size(); i-- > 0;) {
        Component& c = *obj.components_[i];
        routines_.StopAll(c);
        c.onDestroy();
    }
    // Must come before ForgetObject, which ends the object's life; otherwise the parent or scene
    // would keep a dangling pointer.
    obj.transform_->DetachFromParent();
    ForgetObject(obj);
}

void World::ForgetObject(GameObject& obj) {
    const size_t index = obj.worldIndex_;
    PLATFORM_ASSERT(index < objects_.size() && objects_[index].get() == &obj,
                    "the object being forgotten does not belong to this world");
    // The slot stays empty, so forgetting costs the same however many objects there are; the
    // list closes its holes once they are half of it, keeping creation order.
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    ++holes_;
    // With 10 slots, five holes leave the list alone and the sixth compacts it. The object itself
    // is freed when owned goes out of scope, after the table is consistent again.
    if (holes_ * 2 > objects_.size()) CompactObjects();
}

void World::CompactObjects() {
    size_t kept = 0;
    for (auto& o : objects_) {
        if (!o) continue;
        // Set before the move, which may leave o null. An object already in place is moved onto
        // itself, which unique_ptr handles without losing it.
        o->worldIndex_ = kept;
        objects_[kept++] = std::move(o);
    }
    objects_.resize(kept);
    holes_ = 0;
}

// ---- searches ----

GameObject* World::Find(std::string_view name) const {
    // The earliest created match wins. An object queued by Destroy is still found until it is
    // deactivated at the end of the frame.
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Matches are appended in creation order; out is not cleared first.
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
}

}  // namespace platform
