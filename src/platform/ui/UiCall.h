#pragma once
// A designer's binding of a UI control to a method: the target component and the name of a
// method that its field table lists as callable, with the argument the binding supplies.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct UiCall {
    Ref<Component> target;
    std::string method;
    nlohmann::json argument;  // null for methods without one; the path for an object
    Ref<GameObject> object;   // the object argument, resolved at load
};

// Runs each bound call, then each listener added by code. A call whose target is gone is
// skipped with a warning, as is one whose object argument is gone.
class UiEvent {
  public:
    std::vector<UiCall> calls;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
