#include "platform/ui/UiCall.h"

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace platform {

namespace {
UiEvent::Invoker g_invoker = nullptr;
}  // namespace

void UiEvent::SetInvoker(Invoker invoker) { g_invoker = invoker; }

void UiEvent::Invoke() const {
    for (const UiCall& call : calls) {
        Component* target = call.target.get();
        if (!target) {
            Log::Misuse("UI", "a bound call to " + call.method + " has no target; skipped");
            continue;
        }
        std::string error;
        if (!g_invoker || !g_invoker(*target, call.method, call.argument, &error)) {
            Log::Misuse("UI", target->gameObject().Path() + ": cannot call " + call.method +
                                  (error.empty() ? "" : ": " + error));
        }
    }
    // A listener may add or remove listeners; run the ones there were when the click came.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
}

}  // namespace platform
