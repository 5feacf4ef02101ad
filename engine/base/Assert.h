// Programming errors: a failed assertion logs its message with the place and aborts.
// Bad content never asserts; it logs a tagged line and falls back (see the loaders).
#pragma once

namespace engine::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}

#define QZ_ASSERT(condition, message)                                                  \
    do {                                                                               \
        if (!(condition)) ::engine::detail::assertFailed(#condition, message, __FILE__, __LINE__); \
    } while (0)
