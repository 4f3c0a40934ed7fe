#include "engine/files.h"

#include "engine/log.h"
#include "engine/text.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace blorvy::files {
namespace fs = std::filesystem;
namespace {

fs::path gDataFolder, gContentFolder;

bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    const int file = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0) return;
    fsync(file);
    close(file);
}

fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::optional<std::string> read(const fs::path& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(file, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR))
        if (count > 0) bytes.append(buffer, count);
    close(file);
    if (count < 0) return std::nullopt;
    return bytes;
}

bool write(const fs::path& path, std::string_view bytes) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    const fs::path temporary = path.parent_path() / fmt::format(".{}.{}.tmp", path.filename().string(), getpid());
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = file >= 0 && writeAll(file, bytes) && fsync(file) == 0;
    if (file >= 0 && close(file) != 0) written = false;
    if (written && rename(temporary.c_str(), path.c_str()) == 0) {
        syncFolder(path.parent_path());
        return true;
    }
    log::error("Cannot write {}: {}", path.string(), std::strerror(errno));
    fs::remove(temporary, ignored);
    return false;
}

int removeInterruptedWrites(const fs::path& folder) {
    int removed = 0;
    std::error_code failure;
    for (auto entry = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, failure);
         !failure && entry != fs::recursive_directory_iterator(); entry.increment(failure)) {
        // The name that `write` gives: ".", the file's name, ".", the writer's process id, ".tmp".
        const std::string name = entry->path().filename().string();
        if (!name.starts_with('.') || !name.ends_with(".tmp") || !entry->is_regular_file(failure)) continue;
        const std::string_view rest = std::string_view(name).substr(0, name.size() - 4);
        const std::size_t dot = rest.rfind('.');
        pid_t writer = 0;
        if (dot == 0 || dot == rest.npos ||
            std::from_chars(rest.data() + dot + 1, rest.data() + rest.size(), writer).ptr != rest.data() + rest.size())
            continue;
        if (writer == getpid() || (writer > 0 && (kill(writer, 0) == 0 || errno == EPERM))) continue;
        std::error_code ignored;
        if (fs::remove(entry->path(), ignored)) ++removed;
    }
    if (removed > 0) log::info("Removed {} temporary files of writes that were interrupted", removed);
    return removed;
}

bool isConfined(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return false;
    if (std::ranges::any_of(relativePath, [](unsigned char c) { return c < ' ' || c == '\\'; })) return false;
    return !text::contains(fmt::format("/{}/", relativePath), "/../");
}

fs::path dataFolder() {
    if (!gDataFolder.empty()) return gDataFolder;
    const fs::path base = fromEnvironment("XDG_DATA_HOME");
    return (base.empty() ? fromEnvironment("HOME") / ".local/share" : base) / "blorvy";
}

void setDataFolder(fs::path folder) {
    gDataFolder = std::move(folder);
}

fs::path contentFolder() {
    if (gContentFolder.empty()) gContentFolder = fromEnvironment("BLORVY_CONTENT");
    if (gContentFolder.empty()) {
        const fs::path beside = programFolder() / "content";
        const fs::path installed = programFolder().parent_path() / "share/blorvy/content";
        std::error_code ignored;
        gContentFolder = !fs::exists(beside, ignored) && fs::exists(installed, ignored) ? installed : beside;
    }
    return gContentFolder;
}

void setContentFolder(fs::path folder) {
    gContentFolder = std::move(folder);
}

fs::path programFolder() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

} // namespace blorvy::files
