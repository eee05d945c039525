#pragma once

namespace platform {

/// Whether this build checks that UI work runs on the main thread: debug and sanitizer
/// builds do (no NDEBUG), release builds compile the checks away.
#ifdef NDEBUG
inline constexpr bool kChecksMainThread = false;
#else
inline constexpr bool kChecksMainThread = true;
#endif

/// Prints "<where> called off the main thread" with the thread's id and aborts.
[[noreturn]] void failOffMainThread(const char* where);
bool isMainThread();

/// At the UI's entry points (view setters, table reloads, alerts, navigation, UI
/// notification observers): touching a view from a worker is a data race, so a debug build
/// stops right there instead of drawing garbage later.
inline void checkMainThread(const char* where) {
    if constexpr (kChecksMainThread) {
        if (!isMainThread()) failOffMainThread(where);
    }
}

}  // namespace platform
