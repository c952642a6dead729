#pragma once
// Non-owning handle to a game object or component. It reads as absent once its target has
// been destroyed, so presence tests on destroyed objects behave like tests on null.

#include "platform/core/Object.h"

#include <type_traits>

namespace platform {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->id() : ObjectId{}) {}
    Ref(T& target) : id_(target.id()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref targets must derive from Object");
        return static_cast<T*>(Object::Resolve(id_));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Identity of the target, even after it is gone (two Refs to one destroyed object are
    // still equal, as they are in the content that wrote them).
    ObjectId id() const { return id_; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    ObjectId id_;
};

}  // namespace platform
