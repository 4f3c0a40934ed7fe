/*
 * Reads processor times from Linux's /proc and starts programs with their standard streams on
 * /dev/null. The three measuring functions share statFields, which gives an empty list for a
 * process or thread that has gone, and they turn clock ticks into seconds with sysconf. A process
 * can end between two reads, so a missing entry is an expected result: the tree and thread sums
 * skip it, while the process asked about yields an absent value.
 */
#include "support/processes/process.h"

#include "engine/files.h"
#include "engine/text.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <vector>

#include <cstdlib>

namespace blorvy::test {

namespace {

/// The fields of /proc/PID/stat, or of the thread's /proc/PID/task/TID/stat, after the program's name, the state first;
/// empty once the process or the thread has ended.
std::vector<std::string> statFields(pid_t process, std::optional<pid_t> thread = std::nullopt) {
    const std::string stat = files::read(thread ? fmt::format("/proc/{}/task/{}/stat", process, *thread)
                                                : fmt::format("/proc/{}/stat", process))
                                 .value_or("");
    // The name stands in parentheses and may itself hold spaces and parentheses, so the last one
    // is sought: "12 (a) b) S 1" gives the fields "S" and "1".
    const size_t end = stat.rfind(')');
    if (end == stat.npos || end + 2 > stat.size()) return {};
    auto fields = text::split(stat.substr(end + 2), ' ');
    // Callers read up to index 14 without a check of their own.
    if (fields.size() < 15) return {};
    return fields;
}

} // namespace

std::optional<double> processorSeconds(pid_t process) {
    const auto fields = statFields(process);
    if (fields.empty()) return std::nullopt;
    // Indexes 11 and 12 are user and system time in ticks: 150 and 50 at 100 ticks a second make 2
    // seconds.
    return (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
}

std::optional<double> processorSecondsOfTree(pid_t process) {
    // Stat names the parent and not the children, so the whole of /proc is read once to turn the
    // relation round.
    std::multimap<pid_t, pid_t> children; // by parent
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != name.npos) continue;
        const auto fields = statFields(std::atoi(name.c_str()));
        if (!fields.empty()) children.emplace(std::atoi(fields[1].c_str()), std::atoi(name.c_str()));
    }
    const auto fields = statFields(process);
    if (fields.empty()) return std::nullopt;
    double ticks = 0;
    std::vector<pid_t> waiting{process};
    while (!waiting.empty()) {
        const pid_t next = waiting.back();
        waiting.pop_back();
        const auto its = statFields(next);
        if (its.empty()) continue; // it ended meanwhile
        // Indexes 13 and 14 add the time of children that ended and were waited for. Those still
        // running are not in it, so visiting them counts nothing twice.
        for (size_t field = 11; field <= 14; ++field) ticks += std::stod(its[field]);
        const auto [first, last] = children.equal_range(next);
        for (auto child = first; child != last; ++child) waiting.push_back(child->second);
    }
    return ticks / sysconf(_SC_CLK_TCK);
}

std::map<std::string, double> processorSecondsOfThreads(pid_t process) {
    std::map<std::string, double> seconds;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", process), ignored)) {
        const std::string id = entry.path().filename().string();
        const auto fields = statFields(process, std::atoi(id.c_str()));
        if (fields.empty()) continue; // it ended meanwhile
        std::string name =
            std::atoi(id.c_str()) == process ? "main" : text::trim(files::read(entry.path() / "comm").value_or("?"));
        // "gl-12" becomes "gl", while "a-b" and "gl-" stay as they are.
        if (const size_t dash = name.rfind('-');
            dash != name.npos && dash + 1 < name.size() && name.find_first_not_of("0123456789", dash + 1) == name.npos)
            name.resize(dash);
        seconds[name] += (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
    }
    return seconds;
}

std::optional<pid_t> startQuietly(std::vector<std::string> command, std::vector<std::string> environment,
                                  bool searched) {
    // The pointers lead into the strings themselves, so the vectors must stay unchanged until the
    // spawn is done. The null at the end marks the end of the list.
    const auto pointers = [](std::vector<std::string>& words) {
        std::vector<char*> result;
        for (std::string& word : words) result.push_back(word.data());
        result.push_back(nullptr);
        return result;
    };
    auto argv = pointers(command), envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself. On success the child is the caller's to wait
    // for.
    const int failed =
        (searched ? posix_spawnp : posix_spawn)(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return std::nullopt;
    return pid;
}

} // namespace blorvy::test
