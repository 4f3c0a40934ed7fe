/*
 * Looks up the size and CRC that a list in the content folder gives for a file, and tells whether
 * bytes match them. Both questions take the lock, read the list if it is not current, then search
 * its sorted line starts by file name. A file that passed its CRC is remembered by its line, so
 * later questions about it compare the size alone. Forgetting the list makes the next question
 * read it again and drop those results.
 */
#include "engine/inner/manifest.h"

#include "engine/files.h"
#include "engine/log.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace blorvy::inner {
namespace {

/// Pictures are decoded away from the main thread, so every question holds the lock.
struct Manifest {
    std::mutex mutex;
    std::filesystem::path folder;
    bool isRead = false;
    std::string text;
    /// Where each line starts, sorted by file: 4 bytes a line, where views of the lines, grown as they were read, took
    /// 1 MB of the heap through every scene.
    std::vector<std::uint32_t> lines;
    std::unordered_set<std::uint32_t> checked; ///< the lines whose files' CRC was found right

    // The view points into `text`, so it holds only until the list is read again and must not
    // outlive the lock.
    std::string_view lineAt(std::uint32_t start) const {
        const std::string_view rest = std::string_view(text).substr(start);
        return rest.substr(0, rest.find('\n'));
    }
    std::string_view fileAt(std::uint32_t start) const {
        const std::string_view line = lineAt(start);
        return line.substr(0, line.find('\t'));
    }

    void readIfNeeded() {
        // A missing or empty list counts as read too, so it is neither looked for nor warned of at
        // each question.
        if (isRead && folder == files::contentFolder()) return;
        isRead = true;
        folder = files::contentFolder();
        checked.clear();
        lines.clear();
        text = files::read(folder / kManifestFile).value_or("");
        // A list too long for the places of its lines is taken as none.
        if (text.size() > std::numeric_limits<std::uint32_t>::max()) text.clear();
        bool sorted = true;
        std::string_view last;
        for (std::size_t start = 0; start < text.size();) {
            // A last line without a newline ends at the end of the text, as `npos` is larger than
            // any size.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (end > start) {
                lines.push_back(std::uint32_t(start));
                const std::string_view line = std::string_view(text).substr(start, end - start);
                const std::string_view file = line.substr(0, line.find('\t'));
                sorted = sorted && !(file < last);
                last = file;
            }
            start = end + 1;
        }
        lines.shrink_to_fit();
        // The search by halves in `lineOf` needs this same order; a list already in order skips
        // the sort.
        if (!sorted) std::ranges::sort(lines, {}, [&](std::uint32_t start) { return fileAt(start); });
        if (text.empty())
            log::warning("The content in {} has no list of its files, so damage goes unnoticed.", folder.string());
    }

    /// The line of the file, where it is listed.
    std::optional<std::uint32_t> lineOf(std::string_view file) const {
        const auto line = std::ranges::lower_bound(lines, file, {}, [&](std::uint32_t start) { return fileAt(start); });
        if (line == lines.end() || fileAt(*line) != file) return std::nullopt;
        return *line;
    }

    std::optional<Listed> find(std::string_view file) const {
        const auto start = lineOf(file);
        if (!start) return std::nullopt;
        // For the line "a.png\t120\tff" this leaves "\t120\tff": `crcAt` is 4, the size is read as
        // 120 and the CRC, in hexadecimal, as 255.
        const std::string_view rest = lineAt(*start).substr(file.size());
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
    // An empty answer means that no damage was found, which includes files that are not listed or
    // whose line cannot be read.
    if (!entry) return {};
    if (bytes.size() != entry->size)
        return fmt::format("it has {} bytes where the bake made {}", bytes.size(), entry->size);
    // `find` has just found this line under the same lock, so there is a value to take.
    const std::uint32_t line = *list.lineOf(relativeFile);
    if (list.checked.contains(line)) return {};
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    if (crc != entry->crc) return "its bytes are not those that the bake made";
    list.checked.insert(line);
    return {};
}

void forgetManifest() {
    Manifest& list = manifest();
    const std::lock_guard lock(list.mutex);
    list.isRead = false;
}

} // namespace blorvy::inner
