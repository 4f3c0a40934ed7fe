#pragma once

#include "bake/bake.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace blorvy::bake {

/// Products by the digest of their recipe. Entries appear whole and never change, so bakes can share it without locks.
class Cache {
public:
    explicit Cache(const std::filesystem::path& folder) : mFolder(folder / "products") {}

    std::filesystem::path file(const std::string& key) const { return mFolder / key.substr(0, 2) / key; }
    bool holds(const std::string& key) const;
    void store(const std::string& key, const Product& product) const;
    std::string note(const std::string& key) const;

private:
    std::filesystem::path mFolder;
};

/// Which file on the disk a name is: its device and inode.
using FileId = std::pair<std::uint64_t, std::uint64_t>;

/// The folder of baked files, with a record of which product each one is.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path folder);

    /// Which file it is, when it is there and the record says that it is the product of `key`.
    std::optional<FileId> currentFile(const std::string& file, const std::string& key) const;
    bool isCurrent(const std::string& file, const std::string& key) const { return currentFile(file, key).has_value(); }
    void link(const std::string& file, const std::string& key, const std::filesystem::path& product);
    void write(const std::string& file, const std::string& key, std::string_view bytes);
    /// Removes what earlier bakes made and this one does not want. Files from elsewhere are left alone.
    void removeStale(const std::function<bool(const std::string&)>& wanted);
    /// Notes on disk that these files are about to change, so that an interrupted bake cannot leave them trusted.
    void forget(const std::vector<std::string>& files);
    /// Lists every file that has none yet with the size and checksum that it has now, on `workers` threads.
    void listUnlisted(int workers);
    /// Makes the files whose bytes are the same one file on the disk, which takes a block for each: many products of
    /// different recipes come out the same. `known` says which file some names are already.
    void shareEqualFiles(const std::map<std::string, FileId>& known);
    void save();

private:
    std::filesystem::path mFolder;
    std::map<std::string, std::string> mKeys;
    /// By file: its size and CRC-32, which the game compares when it first reads the file.
    std::map<std::string, std::string> mListed;
    bool mChanged = false;
};

} // namespace blorvy::bake
