#pragma once

#include "engine/ahead.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <chrono>
#include <cstdarg>
#include <string>
#include <string_view>
#include <thread>

/// Counts the files that the main thread opens whose names end as asked, to tell what was read ahead on another
/// thread. Include it in one file of a test program: it defines `open`, which is then called in place of the C
/// library's.
namespace blorvy::test {

inline const std::thread::id kMainThread = std::this_thread::get_id();
inline std::string gOpenedEnding; ///< read and written by the main thread only
inline int gOpenedOnMainThread = 0;

/// From now on.
inline void countOpensOnMainThread(std::string ending) {
    gOpenedEnding = std::move(ending);
    gOpenedOnMainThread = 0;
}

/// Until the thread of work ahead has done what it was given, for some seconds at most.
inline bool waitForWorkAhead() {
    for (int i = 0; i < 1000 && !ahead::isIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ahead::isIdle();
}

} // namespace blorvy::test

extern "C" int open(const char* path, int flags, ...) {
    using Open = int (*)(const char*, int, ...);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    using namespace blorvy::test;
    if (std::this_thread::get_id() == kMainThread && !gOpenedEnding.empty() &&
        std::string_view(path).ends_with(gOpenedEnding))
        ++gOpenedOnMainThread;
    return real(path, flags, mode);
}
