#pragma once

#include <sys/types.h>

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What the system tells of a running process, and how to name a file to the shell.
namespace blorvy::bench {

/// The path in single quotes, so that the shell takes it as one word whatever it holds.
std::string shellWord(const std::filesystem::path& path);

/// The field `key` ("VmHWM", "Pss") of a text read from /proc/PID/status or /proc/PID/smaps_rollup, which gives it in
/// kB, in MB. Absent where the text does not hold it.
std::optional<double> megabytesIn(std::string_view text, std::string_view key);

/// Where the pages of a process lie, in MB, from its /proc/PID/smaps: `files`, those of the files that it
/// maps (its program and libraries), `driver` those of the graphics driver's own libraries among them, and `anonymous`
/// its own memory (heap, stacks, the driver's buffers and pictures).
struct Pages {
    double files = 0, driver = 0, anonymous = 0;
};
Pages pagesIn(std::istream& smaps);

/// The processor time, user and system, that the process has used so far, in seconds. Absent once it has ended.
std::optional<double> processorSeconds(pid_t process);

/// The same over the process and all that it started: those still running, and those that ended and were waited for.
/// Absent once the process has ended.
std::optional<double> processorSecondsOfTree(pid_t process);

/// The processor time, user and system, that each thread of the process still running has used so far, in seconds, by
/// the thread's name, those of one name added up: "main" is the process's first thread, and a name that ends in "-"
/// and a number, as the graphics driver's threads, counts without them.
std::map<std::string, double> processorSecondsOfThreads(pid_t process);

/// Starts `command` with `environment` (each "NAME=value"), its standard input, output and error on /dev/null; its
/// program is looked for on the PATH where `searched`. Absent where it could not be started.
std::optional<pid_t> startQuietly(std::vector<std::string> command, std::vector<std::string> environment,
                                  bool searched);

} // namespace blorvy::bench
