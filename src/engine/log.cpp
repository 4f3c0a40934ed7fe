#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace blorvy::log {
namespace {

std::recursive_mutex gMutex;

Sink& currentSink() {
    static Sink sink;
    return sink;
}

} // namespace

void write(Level level, std::string_view line) {
    const std::lock_guard lock(gMutex);
    if (currentSink()) return currentSink()(level, line);
    static const bool verbose = std::getenv("BLORVY_VERBOSE") != nullptr;
    if (level == Level::Info && !verbose) return;
    constexpr const char* kPrefixes[] = {"", "warning: ", "error: "};
    // Not fmt::print, which throws when the line cannot be written, as when the log lies on a full disk.
    std::fputs(fmt::format("{}{}\n", kPrefixes[static_cast<int>(level)], line).c_str(), stderr);
}

Sink setSink(Sink sink) {
    const std::lock_guard lock(gMutex);
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace blorvy::log
