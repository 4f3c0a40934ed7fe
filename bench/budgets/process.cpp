#include "process.h"

#include "engine/text.h"

#include <fmt/core.h>

#include <istream>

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

} // namespace blorvy::bench
