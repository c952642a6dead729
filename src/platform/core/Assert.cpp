/*
 * Sends a failed check to one replaceable, process-wide handler.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

void DefaultHandler(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken invariant (%s): %s\n", file, line, condition, message);
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

AssertHandler g_handler = &DefaultHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = g_handler;
    // Null becomes the default, so g_handler is never null and AssertFailed can call it unchecked.
    g_handler = handler ? handler : &DefaultHandler;
    return previous;
}

namespace detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    g_handler(condition, message, file, line);
}

}  // namespace detail

}  // namespace platform
