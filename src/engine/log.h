#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

/// The program's log. An error is a defect or damaged data (the simulated child fails on one); a warning is something
/// that may happen in normal play, such as a lost connection.
namespace blorvy::log {

enum class Level { Info, Warning, Error };
using Sink = std::function<void(Level, std::string_view)>;

void write(Level level, std::string_view line);

/// Sends lines to `sink`, or, when it is empty, warnings and errors to standard error (all lines with BLORVY_VERBOSE
/// set). Returns the sink that was in use.
Sink setSink(Sink sink);

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void warning(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace blorvy::log
