/*
 * Replaces the engine's log sink with one that drops each message; a function-local static makes
 * this happen on the first call only.
 */
#include "FuzzSupport.h"

#include "platform/services/Log.h"

namespace fuzz {

void Quiet() {
    static const bool done = [] {
        platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
