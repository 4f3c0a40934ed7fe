#include "engine/inner/manifest.h"

#include "engine/files.h"
#include "engine/log.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <vector>

namespace blorvy::inner {
namespace {

/// A file's name as the list keeps it: a hash of 64 bits, where the text of the list with its lines took 3 MB of the
/// heap through every scene (35,000 files), 0.8 MB so.
std::uint64_t keyOf(std::string_view file) {
    std::uint64_t key = 14695981039346656037ull;
    for (const char c : file) key = (key ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return key;
}

/// Pictures are decoded away from the main thread, so every question holds the lock.
struct Manifest {
    struct Entry {
        std::uint64_t key = 0;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        bool checked = false; ///< its CRC has been found right once
    };

    std::mutex mutex;
    std::filesystem::path folder;
    bool isRead = false;
    std::vector<Entry> entries; ///< sorted by key

    void readIfNeeded() {
        if (isRead && folder == files::contentFolder()) return;
        isRead = true;
        folder = files::contentFolder();
        entries.clear();
        const std::string text = files::read(folder / kManifestFile).value_or("");
        entries.reserve(std::ranges::count(text, '\n') + 1);
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (const auto entry = parse(std::string_view(text).substr(start, end - start))) entries.push_back(*entry);
            start = end + 1;
        }
        std::ranges::sort(entries, {}, &Entry::key);
        // Two names that come to the same key cannot be told apart: neither is taken for listed.
        std::size_t kept = 0;
        for (std::size_t at = 0; at < entries.size(); ++at) {
            const bool twin = (at > 0 && entries[at - 1].key == entries[at].key) ||
                              (at + 1 < entries.size() && entries[at + 1].key == entries[at].key);
            if (!twin) entries[kept++] = entries[at];
        }
        entries.resize(kept);
        if (text.empty())
            log::warning("The content in {} has no list of its files, so damage goes unnoticed.", folder.string());
    }

    static std::optional<Entry> parse(std::string_view line) {
        const std::size_t sizeAt = line.find('\t');
        if (sizeAt == line.npos || sizeAt == 0) return std::nullopt;
        const std::string_view rest = line.substr(sizeAt);
        Entry entry{.key = keyOf(line.substr(0, sizeAt))};
        const std::size_t crcAt = rest.find('\t', 1);
        if (rest.size() < 2 || crcAt == rest.npos) return std::nullopt;
        const auto sized = std::from_chars(rest.data() + 1, rest.data() + crcAt, entry.size);
        const auto crced = std::from_chars(rest.data() + crcAt + 1, rest.data() + rest.size(), entry.crc, 16);
        if (sized.ec != std::errc() || crced.ec != std::errc()) return std::nullopt;
        return entry;
    }

    Entry* find(std::string_view file) {
        const std::uint64_t key = keyOf(file);
        const auto entry = std::ranges::lower_bound(entries, key, {}, &Entry::key);
        return entry == entries.end() || entry->key != key ? nullptr : &*entry;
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
    const Manifest::Entry* const entry = list.find(relativeFile);
    return entry ? std::optional(Listed{entry->size, entry->crc}) : std::nullopt;
}

std::string damageOf(std::string_view relativeFile, std::string_view bytes) {
    Manifest& list = manifest();
    const std::lock_guard lock(list.mutex);
    list.readIfNeeded();
    Manifest::Entry* const entry = list.find(relativeFile);
    if (!entry) return {};
    if (bytes.size() != entry->size)
        return fmt::format("it has {} bytes where the bake made {}", bytes.size(), entry->size);
    if (entry->checked) return {};
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    if (crc != entry->crc) return "its bytes are not those that the bake made";
    entry->checked = true;
    return {};
}

void forgetManifest() {
    Manifest& list = manifest();
    const std::lock_guard lock(list.mutex);
    list.isRead = false;
}

} // namespace blorvy::inner
