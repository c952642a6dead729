/*
 * Gives each live object a numbered slot in one process-wide registry and turns ids back into
 * pointers. The constructor reuses the most recently freed slot or appends one; the destructor
 * empties the slot, bumps its generation and pushes it on the free list. Resolve compares
 * generations, so an old id misses even after its slot has a new tenant.
 */
#include "platform/core/Object.h"

#include "platform/core/Assert.h"

namespace platform {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    uint32_t firstFree = 0;
    size_t live = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    uint32_t index = r.firstFree;
    if (index != 0) {
        r.firstFree = r.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = this;
    id_ = ObjectId{index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.index];
    PLATFORM_ASSERT(slot.object == this,
                    "the object registry slot of an object being freed belongs to another "
                    "(an object copied or freed behind the registry's back)");
    slot.object = nullptr;
    // An id {5, 1} stops resolving here because slot 5 moves to generation 2, which its next
    // object will carry.
    ++slot.generation;
    slot.nextFree = r.firstFree;
    r.firstFree = id_.index;
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    const Registry& r = TheRegistry();
    // The bounds check lets ids that were never issued resolve to null.
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() {
    return TheRegistry().live;
}

}  // namespace platform
