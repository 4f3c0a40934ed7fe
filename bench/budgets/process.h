#pragma once

#include "support/processes/process.h"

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

// Read as the tests read them.
using test::processorSeconds;
using test::processorSecondsOfThreads;
using test::processorSecondsOfTree;
using test::startQuietly;

} // namespace blorvy::bench
