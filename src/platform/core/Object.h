#pragma once
// Base of everything a Ref can point at (game objects and components). Each live object
// owns one slot in the registry; the slot's generation changes when the object goes, so a
// stale Ref resolves to nothing instead of dangling.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a valid slot, so a zeroed id is null
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Destroy() was called; the object still exists until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    static Object* Resolve(ObjectId id);
    // Live objects, for diagnostics and tests.
    static size_t LiveCount();

  protected:
    friend class World;
    bool destroyPending_ = false;

  private:
    ObjectId id_;
};

}  // namespace platform
