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

// Entry points that must run on the engine thread (engine/base/EngineThread.h) check it in debug
// and sanitizer builds; release builds pay nothing.
#if !defined(NDEBUG) || defined(QZ_CHECK_ENGINE_THREAD)
#include "engine/base/EngineThread.h"
#define QZ_ASSERT_ENGINE_THREAD(what) QZ_ASSERT(::engine::isEngineThread(), what " off the engine thread")
#else
#define QZ_ASSERT_ENGINE_THREAD(what) ((void)0)
#endif
