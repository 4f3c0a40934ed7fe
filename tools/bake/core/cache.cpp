#include "bake/core/cache.h"

#include "bake/text.h"

namespace blorvy::bake {

namespace fs = std::filesystem;

namespace {
constexpr const char* kRecord = ".baked";
}

bool Cache::holds(const std::string& key) const {
    // Entries are not synced, so a power cut can leave empty ones; those are made again.
    std::error_code failure;
    const auto size = fs::file_size(file(key), failure);
    return !failure && (size > 0 || !note(key).empty());
}

void Cache::store(const std::string& key, const Product& product) const {
    if (!product.note.empty()) writeFile(file(key) += ".note", product.note);
    writeFile(file(key), product.bytes);
}

std::string Cache::note(const std::string& key) const {
    const fs::path path = file(key) += ".note";
    return fs::exists(path) ? readFile(path) : "";
}

OutputFolder::OutputFolder(fs::path folder) : mFolder(std::move(folder)) {
    if (!fs::exists(mFolder / kRecord)) return;
    for (const std::string& line : split(readFile(mFolder / kRecord), '\n')) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.find("../") == std::string::npos && line[tab + 1] != '/')
            mKeys.emplace_hint(mKeys.end(), line.substr(tab + 1), line.substr(0, tab));
    }
}

bool OutputFolder::isCurrent(const std::string& file, const std::string& key) const {
    const auto found = mKeys.find(file);
    return found != mKeys.end() && found->second == key && fs::exists(mFolder / file);
}

void OutputFolder::link(const std::string& file, const std::string& key, const fs::path& product) {
    const fs::path target = mFolder / file;
    fs::create_directories(target.parent_path());
    fs::remove(target);
    std::error_code acrossDevices;
    fs::create_hard_link(product, target, acrossDevices);
    if (acrossDevices) fs::copy_file(product, target);
    mKeys[file] = key;
    mChanged = true;
}

void OutputFolder::write(const std::string& file, const std::string& key, std::string_view bytes) {
    writeFile(mFolder / file, bytes);
    mKeys[file] = key;
    mChanged = true;
}

void OutputFolder::removeStale(const std::function<bool(const std::string&)>& wanted) {
    mChanged |= 0 < std::erase_if(mKeys, [&](const auto& entry) {
                    if (wanted(entry.first)) return false;
                    fs::remove(mFolder / entry.first);
                    std::error_code notEmpty;
                    fs::path folder = fs::path(entry.first).parent_path();
                    while (!folder.empty() && fs::remove(mFolder / folder, notEmpty)) folder = folder.parent_path();
                    return true;
                });
}

void OutputFolder::forget(const std::vector<std::string>& files) {
    for (const std::string& file : files) mKeys[file] = "-";
    mChanged |= !files.empty();
    save();
}

void OutputFolder::save() {
    if (!mChanged) return;
    std::string record;
    for (const auto& [file, key] : mKeys) record += key + '\t' + file + '\n';
    writeFile(mFolder / kRecord, record);
    mChanged = false;
}

} // namespace blorvy::bake
