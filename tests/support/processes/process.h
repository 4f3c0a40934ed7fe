#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

/// What the system tells of another program's process, and how to start one: the bench and the tests read the same.
namespace blorvy::test {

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

} // namespace blorvy::test
