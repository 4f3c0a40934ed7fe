/*
 * Keeps baked products under their keys and places them in an output folder, with a record of
 * which key made each file and a manifest of sizes and checksums. An OutputFolder loads both lists
 * when constructed; `link`, `write` and removeStale change the files and the lists in memory, and
 * `save` writes the lists if something changed. The key "-" marks a forgotten file, which listing
 * and sharing leave out.
 */
#include "bake/core/cache.h"

#include "bake/text.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

namespace blorvy::bake {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecord = ".baked";
/// Read by the game: "file<TAB>size<TAB>crc" with the CRC in eight hexadecimal digits, sorted by file.
constexpr const char* kManifest = ".manifest";

// The text after the file's name in a manifest line; the bytes "abc" give 3, a tab and 352441c2.
// It holds a tab itself, so the constructor splits a line at the first one only.
std::string sizeAndChecksum(std::string_view bytes) {
    return fmt::format("{}\t{:08x}", bytes.size(),
                       crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// Two names with the same device and inode are hard links to one file, which is how
// shareEqualFiles sees that they already share their bytes.
std::optional<FileId> identity(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

} // namespace

bool Cache::holds(const std::string& key) const {
    // Entries are not synced, so a power cut can leave empty ones; those are made again.
    std::error_code failure;
    const auto size = fs::file_size(file(key), failure);
    // An empty product counts only if it has a note; an empty file without one is taken for a lost
    // write.
    return !failure && (size > 0 || !note(key).empty());
}

void Cache::store(const std::string& key, const Product& product) const {
    // The note goes first, so that once the product's file is there, its note is too.
    if (!product.note.empty()) writeFile(file(key) += ".note", product.note);
    writeFile(file(key), product.bytes);
}

std::string Cache::note(const std::string& key) const {
    // Opened at once, without looking first: a bake may read thousands.
    std::ifstream in(file(key) += ".note", std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "";
}

OutputFolder::OutputFolder(fs::path folder) : mFolder(std::move(folder)) {
    if (!fs::exists(mFolder / kRecord)) return;
    for (const std::string& line : split(readFile(mFolder / kRecord), '\n')) {
        const size_t tab = line.find('\t');
        // A record line is the key, a tab and the file. Lines with "../" or a path starting with a
        // slash are skipped, since removeStale deletes what the record names. The hint at the end
        // suits lines that `save` wrote in map order.
        if (tab != std::string::npos && line.find("../") == std::string::npos && line[tab + 1] != '/')
            mKeys.emplace_hint(mKeys.end(), line.substr(tab + 1), line.substr(0, tab));
    }
    if (!fs::exists(mFolder / kManifest)) return;
    for (const std::string& line : split(readFile(mFolder / kManifest), '\n')) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && mKeys.contains(line.substr(0, tab)))
            mListed.emplace_hint(mListed.end(), line.substr(0, tab), line.substr(tab + 1));
    }
}

// Gives nothing if the file was made from another key, was forgotten, or is gone from the disk.
std::optional<FileId> OutputFolder::currentFile(const std::string& file, const std::string& key) const {
    const auto found = mKeys.find(file);
    if (found == mKeys.end() || found->second != key) return std::nullopt;
    return identity(mFolder / file);
}

void OutputFolder::link(const std::string& file, const std::string& key, const fs::path& product) {
    const fs::path target = mFolder / file;
    fs::create_directories(target.parent_path());
    // A hard link can't be made over an existing name. Removing drops only this name; other links
    // to the old file keep their bytes.
    fs::remove(target);
    std::error_code acrossDevices;
    fs::create_hard_link(product, target, acrossDevices);
    // Any failure to link, such as a cache on another device, falls back to a copy.
    if (acrossDevices) fs::copy_file(product, target);
    mKeys[file] = key;
    mListed[file] = sizeAndChecksum(readFile(product));
    mChanged = true;
}

void OutputFolder::write(const std::string& file, const std::string& key, std::string_view bytes) {
    writeFile(mFolder / file, bytes);
    mKeys[file] = key;
    mListed[file] = sizeAndChecksum(bytes);
    mChanged = true;
}

void OutputFolder::removeStale(const std::function<bool(const std::string&)>& wanted) {
    mChanged |= 0 < std::erase_if(mKeys, [&](const auto& entry) {
                    if (wanted(entry.first)) return false;
                    mListed.erase(entry.first);
                    fs::remove(mFolder / entry.first);
                    std::error_code notEmpty;
                    // Climbs from the file's folder: after "a/b/c" it tries "a/b", then "a".
                    // Removing a folder that isn't empty fails and ends the loop, and so does the
                    // empty path, so the output folder itself stays.
                    fs::path folder = fs::path(entry.first).parent_path();
                    while (!folder.empty() && fs::remove(mFolder / folder, notEmpty)) folder = folder.parent_path();
                    return true;
                });
}

void OutputFolder::forget(const std::vector<std::string>& files) {
    // The files remain on disk and in the record, so removeStale can still delete them, but their
    // former key no longer matches. Saved at once, so this holds even if the run stops early.
    for (const std::string& file : files) mKeys[file] = "-";
    mChanged |= !files.empty();
    save();
}

void OutputFolder::listUnlisted(int workers) {
    std::vector<std::string> unlisted;
    for (const auto& [file, key] : mKeys)
        if (key != "-" && !mListed.contains(file)) unlisted.push_back(file);
    if (unlisted.empty()) return;
    std::vector<std::string> entries(unlisted.size());
    std::atomic<size_t> next = 0;
    {
        std::vector<std::jthread> pool;
        for (int i = 0; i < std::clamp(workers, 1, 8); ++i)
            pool.emplace_back([&] {
                // Each thread draws the next index from the shared counter and writes only to that
                // slot, so the entries need no lock. The block's end joins the threads before the
                // entries are read.
                for (size_t at = next++; at < unlisted.size(); at = next++) {
                    std::error_code missing;
                    if (fs::exists(mFolder / unlisted[at], missing))
                        entries[at] = sizeAndChecksum(readFile(mFolder / unlisted[at]));
                }
            });
    }
    for (size_t i = 0; i < unlisted.size(); ++i)
        if (!entries[i].empty()) mListed[unlisted[i]] = std::move(entries[i]);
    mChanged = true;
}

void OutputFolder::shareEqualFiles(const std::map<std::string, FileId>& known) {
    // Views and pointers into mListed, which therefore must not change while this map is in use.
    std::map<std::string_view, std::vector<const std::string*>> alike; // by size and checksum
    for (const auto& [file, entry] : mListed)
        if (mKeys.contains(file) && mKeys.at(file) != "-") alike[entry].push_back(&file);
    for (const auto& [entry, files] : alike) {
        if (files.size() < 2) continue;
        std::vector<std::optional<FileId>> ids;
        for (const std::string* file : files) {
            const auto found = known.find(*file);
            ids.push_back(found != known.end() ? std::optional(found->second) : identity(mFolder / *file));
        }
        if (std::all_of(ids.begin(), ids.end(), [&](const auto& id) { return id == ids[0]; })) continue;
        // Each file is linked to the first that has the same bytes, which are read to be sure.
        std::vector<std::pair<FileId, std::string>> kept; // a file of each kind of bytes met so far
        for (size_t i = 0; i < files.size(); ++i) {
            if (!ids[i]) continue;
            // Another name of a file already kept needs no reading. With ids 1, 1 and 2 and equal
            // bytes, the first is kept, the second skipped here and the third linked to the first.
            const auto same =
                std::find_if(kept.begin(), kept.end(), [&](const auto& first) { return first.first == *ids[i]; });
            if (same != kept.end()) continue;
            std::error_code failed;
            const std::string bytes = readFile(mFolder / *files[i]);
            if (sizeAndChecksum(bytes) != entry) continue; // changed since it was listed: left alone
            const auto twin = std::find_if(
                kept.begin(), kept.end(), [&](const auto& first) { return readFile(mFolder / first.second) == bytes; });
            if (twin == kept.end()) {
                kept.emplace_back(*ids[i], *files[i]);
                continue;
            }
            // The link is made under a temporary name and then renamed over the target, so the
            // file isn't missing in between and stays as it was if linking fails. The bytes are
            // equal, so the lists need no change.
            const fs::path target = mFolder / *files[i], linked = fs::path(target) += ".link";
            fs::remove(linked, failed);
            fs::create_hard_link(mFolder / twin->second, linked, failed);
            if (!failed) fs::rename(linked, target, failed);
            if (failed) fs::remove(linked, failed);
        }
    }
}

void OutputFolder::save() {
    if (!mChanged) return;
    std::string record, manifest;
    for (const auto& [file, key] : mKeys) record += key + '\t' + file + '\n';
    for (const auto& [file, entry] : mListed) manifest += file + '\t' + entry + '\n';
    // The list first: files that it names and the record does not are only checked in vain.
    writeFile(mFolder / kManifest, manifest);
    writeFile(mFolder / kRecord, record);
    mChanged = false;
}

} // namespace blorvy::bake
