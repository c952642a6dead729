#include "platform/services/Statics.h"

#include "platform/services/Log.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<void (*)()> resets;
    bool resetting = false;
};

// Function-local so registration from another file's static initialiser finds it constructed.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void Statics::Register(void (*reset)()) {
    if (reset == nullptr) {
        Log::Misuse("Statics", "Register was given a null reset function; ignored");
        return;
    }
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.resets.push_back(reset);
}

void Statics::ResetAll() {
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        if (registry.resetting) {
            Log::Misuse("Statics", "ResetAll was called from inside a reset function; ignored");
            return;
        }
        registry.resetting = true;
    }
    // The lock is not held across calls: a reset may register further resets.
    for (std::size_t i = 0;; ++i) {
        void (*reset)() = nullptr;
        {
            std::lock_guard lock(registry.mutex);
            if (i >= registry.resets.size()) {
                registry.resetting = false;
                return;
            }
            reset = registry.resets[i];
        }
        reset();
    }
}

}  // namespace platform
