// Programmer errors: rules of the engine that only a bug breaks. BRELKA_ASSERT checks one in
// every build: development builds and tests log it and stop, release builds log it and go on.
// BRELKA_VALIDATE is for heavier consistency checks, compiled in only with the CMake option
// BRELKA_VALIDATION.
#pragma once

namespace platform {

/// Called with the failed condition's text, a message, and where it failed.
using AssertHandler = void (*)(const char* condition, const char* message, const char* file, int line);

/// Replaces the handler (tests record failures instead of stopping); null restores the default,
/// which logs to the current world's console (or standard error) and, in development builds,
/// aborts.
void SetAssertHandler(AssertHandler handler);
/// Runs the handler; used by the macros.
void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace platform

#define BRELKA_ASSERT(condition, message)                                      \
    do {                                                                       \
        if (!(condition))                                                      \
            ::platform::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)

#if defined(BRELKA_VALIDATION) && BRELKA_VALIDATION
#define BRELKA_VALIDATE(condition, message) BRELKA_ASSERT(condition, message)
#else
#define BRELKA_VALIDATE(condition, message) \
    do {                                    \
    } while (false)
#endif
