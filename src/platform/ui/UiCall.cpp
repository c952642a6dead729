/*
 * Runs the designer's bound calls in list order, then the listeners added by code; a call that
 * fails is logged and the rest still run.
 */
#include "platform/ui/UiCall.h"

#include "platform/content/FieldEdit.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace platform {

void UiEvent::Invoke() const {
    for (const UiCall& call : calls) {
        Component* target = call.target.get();
        if (!target) {
            Log::Misuse("UI", "a bound call to " + call.method + " has no target; skipped");
            continue;
        }
        GameObject* object = call.object.get();
        // An id without a live object means the object has gone. Without an id the argument is not
        // an object reference, and the call goes ahead.
        if (!object && !call.argument.is_null() && call.object.id() != ObjectId{}) {
            Log::Misuse("UI", "a bound call to " + call.method + ": its object " +
                                  call.argument.get<std::string>() + " is gone; skipped");
            continue;
        }
        if (auto called = CallMethod(*target, call.method, call.argument, object); !called) {
            Log::Misuse("UI", called.error().ToString());
        }
    }
    // A listener may add or remove listeners; run the ones there were when the event came.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
}

}  // namespace platform
