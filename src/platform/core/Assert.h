#pragma once
// Invariants of the engine that must never break: an object registry slot that belongs to
// someone else, a routine waiting outside the scheduler, a second World. A broken one is a bug
// in the engine or in the code driving it, not bad content, so it stops the program with a
// message. Unlike the standard assert, PLATFORM_ASSERT stays on in optimised builds (every
// test build checks it); define SKIPPERHOP_NO_ASSERTS to compile the checks out.
//
// The handler can be replaced (tests, a crash reporter); a handler that returns lets the
// program go on past the broken invariant, which only a test should want.

#include <cstdint>

namespace platform {

using AssertHandler = void (*)(const char* condition, const char* message, const char* file,
                               int line);

// Installs handler (nullptr restores the default, which prints one line to stderr and aborts)
// and returns the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler);

namespace detail {
[[gnu::cold]] void AssertFailed(const char* condition, const char* message, const char* file,
                                int line);
}  // namespace detail

}  // namespace platform

#ifdef SKIPPERHOP_NO_ASSERTS
#define PLATFORM_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define PLATFORM_ASSERT(condition, message)            \
    (__builtin_expect(static_cast<bool>(condition), 1) \
         ? static_cast<void>(0)                        \
         : ::platform::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
