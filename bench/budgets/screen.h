#pragma once

#include <sys/types.h>

#include <optional>

/// What a program's window shows, read from the X display's pixels.
namespace blorvy::bench {

/// The seconds from `started` until the window of the process first shows a picture of more than a few colours, as a
/// scene has and a blank or letterboxed frame has not. Absent when that has not happened within `patience` seconds.
std::optional<double> secondsUntilWindowShowsAScene(pid_t process, double started, double patience);

/// Seconds on the clock of `secondsUntilWindowShowsAScene`.
double now();

} // namespace blorvy::bench
