#include "engine/inner/manifest.h"

#include "engine/files.h"
#include "engine/log.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace blorvy::inner {
namespace {

std::string_view fileOf(std::string_view line) {
    return line.substr(0, line.find('\t'));
}

/// Pictures are decoded away from the main thread, so every question holds the lock.
struct Manifest {
    std::mutex mutex;
    std::filesystem::path folder;
    bool isRead = false;
    std::string text;
    std::vector<std::string_view> lines; ///< sorted by file
    std::unordered_set<std::string> checked;

    void readIfNeeded() {
        if (isRead && folder == files::contentFolder()) return;
        isRead = true;
        folder = files::contentFolder();
        checked.clear();
        lines.clear();
        text = files::read(folder / kManifestFile).value_or("");
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (end > start) lines.emplace_back(text.data() + start, end - start);
            start = end + 1;
        }
        if (!std::ranges::is_sorted(lines, {}, fileOf)) std::ranges::sort(lines, {}, fileOf);
        if (text.empty())
            log::warning("The content in {} has no list of its files, so damage goes unnoticed.", folder.string());
    }

    std::optional<Listed> find(std::string_view file) {
        const auto line = std::ranges::lower_bound(lines, file, {}, fileOf);
        if (line == lines.end() || fileOf(*line) != file) return std::nullopt;
        const std::string_view rest = line->substr(file.size());
        Listed entry;
        const std::size_t crcAt = rest.find('\t', 1);
        if (rest.size() < 2 || crcAt == rest.npos) return std::nullopt;
        const auto sized = std::from_chars(rest.data() + 1, rest.data() + crcAt, entry.size);
        const auto crced = std::from_chars(rest.data() + crcAt + 1, rest.data() + rest.size(), entry.crc, 16);
        if (sized.ec != std::errc() || crced.ec != std::errc()) return std::nullopt;
        return entry;
    }
};

Manifest& manifest() {
    static Manifest instance;
    return instance;
}

} // namespace

std::optional<Listed> listed(std::string_view relativeFile) {
    Manifest& list = manifest();
    const std::lock_guard lock(list.mutex);
    list.readIfNeeded();
    return list.find(relativeFile);
}

std::string damageOf(std::string_view relativeFile, std::string_view bytes) {
    Manifest& list = manifest();
    const std::lock_guard lock(list.mutex);
    list.readIfNeeded();
    const auto entry = list.find(relativeFile);
    if (!entry) return {};
    if (bytes.size() != entry->size)
        return fmt::format("it has {} bytes where the bake made {}", bytes.size(), entry->size);
    if (list.checked.contains(std::string(relativeFile))) return {};
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    if (crc != entry->crc) return "its bytes are not those that the bake made";
    list.checked.emplace(relativeFile);
    return {};
}

void forgetManifest() {
    Manifest& list = manifest();
    const std::lock_guard lock(list.mutex);
    list.isRead = false;
}

} // namespace blorvy::inner
