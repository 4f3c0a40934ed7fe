#include "process.h"

#include "engine/files.h"
#include "engine/text.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <istream>
#include <map>
#include <vector>

#include <cctype>
#include <cstdlib>

namespace blorvy::bench {

std::string shellWord(const std::filesystem::path& path) {
    return "'" + text::replace(path.string(), "'", "'\\''") + "'";
}

std::optional<double> megabytesIn(std::string_view text, std::string_view key) {
    const std::string lines = "\n" + std::string(text);
    const size_t at = lines.find(fmt::format("\n{}:", key));
    if (at == lines.npos) return std::nullopt;
    return std::atof(lines.c_str() + at + key.size() + 2) / 1024;
}

Pages pagesIn(std::istream& smaps) {
    Pages pages;
    bool file = false, driver = false;
    // Line by line, so that looking adds nothing to the peak that it looks at.
    for (std::string line; std::getline(smaps, line);) {
        const auto kilobytes = [&](std::string_view key) {
            return line.starts_with(key) ? std::atof(line.c_str() + key.size()) / 1024 : 0;
        };
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line.front())) &&
            line.find('-') < line.find(' ')) {
            // "start-end perms offset device inode path": a path where a file is mapped, as against "[heap]".
            const size_t path = line.find(" /");
            file = path != line.npos;
            const std::string_view name = file ? std::string_view(line).substr(path + 1) : std::string_view();
            driver = file && (text::contains(name, "/dri/") || text::contains(name, "libLLVM") ||
                              text::contains(name, "libgallium"));
            continue;
        }
        // A file's pages that the process has written to are its own: counted once, as its memory.
        const double rss = kilobytes("Rss:"), own = kilobytes("Anonymous:");
        pages.files += file ? rss - own : 0;
        pages.driver += driver ? rss - own : 0;
        pages.anonymous += own;
    }
    return pages;
}

namespace {

/// The fields of /proc/PID/stat, or of the thread's /proc/PID/task/TID/stat, after the program's name, the state first;
/// empty once the process or the thread has ended.
std::vector<std::string> statFields(pid_t process, std::optional<pid_t> thread = std::nullopt) {
    const std::string stat = files::read(thread ? fmt::format("/proc/{}/task/{}/stat", process, *thread)
                                                : fmt::format("/proc/{}/stat", process))
                                 .value_or("");
    const size_t end = stat.rfind(')');
    if (end == stat.npos || end + 2 > stat.size()) return {};
    auto fields = text::split(stat.substr(end + 2), ' ');
    if (fields.size() < 15) return {};
    return fields;
}

} // namespace

std::optional<double> processorSeconds(pid_t process) {
    const auto fields = statFields(process);
    if (fields.empty()) return std::nullopt;
    return (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
}

std::optional<double> processorSecondsOfTree(pid_t process) {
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
        if (const size_t dash = name.rfind('-');
            dash != name.npos && dash + 1 < name.size() && name.find_first_not_of("0123456789", dash + 1) == name.npos)
            name.resize(dash);
        seconds[name] += (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
    }
    return seconds;
}

std::optional<pid_t> startQuietly(std::vector<std::string> command, std::vector<std::string> environment,
                                  bool searched) {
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
    const int failed =
        (searched ? posix_spawnp : posix_spawn)(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return std::nullopt;
    return pid;
}

} // namespace blorvy::bench
