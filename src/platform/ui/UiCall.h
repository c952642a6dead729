#pragma once
// A designer's binding of a UI control to a method: the target component and the name of a
// method that its field table lists as callable, with an optional argument.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

struct UiCall {
    Ref<Component> target;
    std::string method;
    std::string argument;  // as the content wrote it; "" for methods without one
};

// Runs each bound call, then each listener added by code. A call whose target is gone or whose
// method is unknown is skipped with a warning.
class UiEvent {
public:
    std::vector<UiCall> calls;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;

    // The content layer provides the way from a name to a method.
    using Invoker = bool (*)(Component& target, const std::string& method, const std::string& argument,
                             std::string* error);
    static void SetInvoker(Invoker invoker);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
