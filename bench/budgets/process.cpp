#include "process.h"

#include "engine/files.h"
#include "engine/text.h"

#include <fmt/core.h>

#include <unistd.h>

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

std::optional<double> processorSeconds(pid_t process) {
    const std::string stat = files::read(fmt::format("/proc/{}/stat", process)).value_or("");
    const size_t end = stat.rfind(')');
    if (end == stat.npos) return std::nullopt;
    const auto fields = text::split(stat.substr(end + 2), ' ');
    if (fields.size() < 13) return std::nullopt;
    return (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
}

} // namespace blorvy::bench
